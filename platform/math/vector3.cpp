/*
 * Text output for Vector3: streaming prints exactly what ToString returns, components in x, y, z
 * order.
 */
#include "platform/math/vector3.h"

#include <ostream>

#include "platform/math/detail/text.h"

namespace platform {

std::string Vector3::ToString() const {
    return detail::FloatList("", {x, y, z});
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

}  // namespace platform
