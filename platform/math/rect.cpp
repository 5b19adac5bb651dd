#include "platform/math/rect.h"

#include <ostream>

namespace platform {

std::string Rect::ToString() const {
    return "(x:" + Mathf::FloatToText(x) + ", y:" + Mathf::FloatToText(y) +
           ", width:" + Mathf::FloatToText(width) + ", height:" + Mathf::FloatToText(height) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.ToString();
}

}  // namespace platform
