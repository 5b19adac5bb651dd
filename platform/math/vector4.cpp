#include "platform/math/vector4.h"

#include <ostream>

namespace platform {

std::string Vector4::ToString() const {
    return "(" + Mathf::FloatToText(x) + ", " + Mathf::FloatToText(y) + ", " +
           Mathf::FloatToText(z) + ", " + Mathf::FloatToText(w) + ")";
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace platform
