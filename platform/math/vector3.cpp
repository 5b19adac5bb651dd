#include "platform/math/vector3.h"

#include <ostream>

namespace platform {

std::string Vector3::ToString() const {
    return "(" + Mathf::FloatToText(x) + ", " + Mathf::FloatToText(y) + ", " +
           Mathf::FloatToText(z) + ")";
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

}  // namespace platform
