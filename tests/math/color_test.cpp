/*
 * Checks the conversion between float colours and colours of four bytes, then the named colours
 * and colour arithmetic. Going to bytes clamps, multiplies by 255 and rounds, while adding colours
 * does not clamp.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(Color, ToColor32ClampsScalesAndRoundsHalfToEven) {
    struct Case {
        float in;
        int out;
    };
    // A tie goes to the even byte, so 126.5 becomes 126 but 127.5 becomes 128. Values outside 0 to
    // 1 are clamped, and NaN becomes 0.
    const Case cases[] = {
        {0.0f, 0},           {1.0f, 255}, {0.25f, 64},  // 63.75
        {0.5f, 128},                                    // 127.5: even neighbour above
        {0.496078432f, 126},                            // 126.5: even neighbour below
        {0.00980392192f, 2},                            // 2.5
        {0.786274493f, 200},                            // 200.5
        {1.5f, 255},         {-0.2f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        const ColorBytes c32(Color(c.in, c.in, c.in, c.in));
        EXPECT_EQ(c32.r, c.out) << c.in;
        EXPECT_EQ(c32.a, c.out) << c.in;
    }
    EXPECT_EQ(ColorBytes(Color(1.0f, 0.0f, 0.5f, 0.25f)), ColorBytes(255, 0, 128, 64));
}

// v / 255 is seldom exact in a float, but the error is far below half a step, so rounding brings
// back the same byte.
TEST(Color, EveryByteSurvivesARoundTrip) {
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        const Color c(ColorBytes(b, b, b, b));
        EXPECT_FLOAT_EQ(c.g, static_cast<float>(v) / 255.0f);
        EXPECT_EQ(ColorBytes(c), ColorBytes(b, b, b, b)) << v;
    }
}

TEST(Color, NamedColoursAndArithmetic) {
    EXPECT_EQ(Color::Yellow(), Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(ColorBytes(Color::Yellow()), ColorBytes(255, 235, 4, 255));
    EXPECT_EQ(Color::Grey(), Color::Gray());
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ(Color::White().a, 1.0f);
    // Alpha is added like the other channels, so 1 + 1 gives 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1.0f, 1.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1.0f, 1.0f), Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Lerp holds the factor 3 to 1 and stops at white; LerpUnclamped takes 2 as given, so a
    // channel becomes 0 + 0.5 * 2 = 1.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2.0f),
              Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(Color(1.0f, 1.0f, 1.0f).Grayscale(), 1.0f);
    EXPECT_EQ(Color::Red().ToString(), "RGBA(1, 0, 0, 1)");
}

}  // namespace
}  // namespace platform
