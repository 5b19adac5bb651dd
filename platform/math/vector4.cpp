/*
 * Text output for Vector4: streaming prints exactly what ToString returns, with w as the last
 * component.
 */
#include "platform/math/vector4.h"

#include <ostream>

#include "platform/math/detail/text.h"

namespace platform {

std::string Vector4::ToString() const {
    return detail::FloatList("", {x, y, z, w});
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace platform
