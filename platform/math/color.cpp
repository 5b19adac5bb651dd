/*
 * Narrows float colours to bytes and renders both colour types as RGBA(...) text, with the stream
 * operators delegating to ToString so that streamed and returned text agree.
 */
#include "platform/math/color.h"

#include <ostream>

#include "platform/math/detail/text.h"

namespace platform {

namespace {

std::uint8_t ToByte(float channel) {
    // Written so that NaN fails both tests and lands on 0.
    const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(math::RoundToInt(clamped * 255.0f));
}

}  // namespace

ColorBytes::ColorBytes(const Color& c)
    : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::string Color::ToString() const {
    return detail::FloatList("RGBA", {r, g, b, a});
}

std::string ColorBytes::ToString() const {
    std::string out = "RGBA(";
    const std::uint8_t channels[] = {r, g, b, a};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) out += ", ";
        // std::to_string takes the byte as an integer, so 200 is written as "200"; appending the
        // std::uint8_t itself would add the single character with that code.
        out += std::to_string(channels[i]);
    }
    out += ')';
    return out;
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToString();
}
std::ostream& operator<<(std::ostream& out, const ColorBytes& c) {
    return out << c.ToString();
}

}  // namespace platform
