/*
 * Writes a rectangle as text from its stored corner and size, so a negative width or height shows
 * as is; streaming reuses that text.
 */
#include "platform/math/rect.h"

#include <ostream>

namespace platform {

std::string Rect::ToString() const {
    std::string out = "(x:";
    out += math::FloatToText(x);
    out += ", y:";
    out += math::FloatToText(y);
    out += ", width:";
    out += math::FloatToText(width);
    out += ", height:";
    out += math::FloatToText(height);
    out += ')';
    return out;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.ToString();
}

}  // namespace platform
