#include "platform/math/color.h"

#include <ostream>

namespace platform {

namespace {

std::uint8_t ToByte(float channel) {
    // Written so that NaN fails both tests and lands on 0.
    const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(Mathf::RoundToInt(clamped * 255.0f));
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::string Color::ToString() const {
    return "RGBA(" + Mathf::FloatToText(r) + ", " + Mathf::FloatToText(g) + ", " +
           Mathf::FloatToText(b) + ", " + Mathf::FloatToText(a) + ")";
}

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) +
           ", " + std::to_string(a) + ")";
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToString();
}
std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << c.ToString();
}

}  // namespace platform
