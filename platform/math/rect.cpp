#include "platform/math/rect.h"

#include <ostream>

namespace platform {

std::string Rect::ToString() const {
    std::string out = "(x:";
    out += Mathf::FloatToText(x);
    out += ", y:";
    out += Mathf::FloatToText(y);
    out += ", width:";
    out += Mathf::FloatToText(width);
    out += ", height:";
    out += Mathf::FloatToText(height);
    out += ')';
    return out;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.ToString();
}

}  // namespace platform
