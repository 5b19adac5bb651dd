/*
 * Builds a vector's text from x and then y, and makes stream output reuse it.
 */
#include "platform/math/vector2.h"

#include <ostream>

#include "platform/math/detail/text.h"

namespace platform {

std::string Vector2::ToString() const {
    return detail::FloatList("", {x, y});
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

}  // namespace platform
