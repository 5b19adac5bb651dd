#include "platform/math/vector2.h"

#include <ostream>

namespace platform {

std::string Vector2::ToString() const {
    return "(" + Mathf::FloatToText(x) + ", " + Mathf::FloatToText(y) + ")";
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

}  // namespace platform
