/*
 * Pins down the rounding, interpolation, angle and number-to-text helpers with tables of inputs
 * and expected results. The rows favour edges: ties, signed zeros, infinities, NaN and values just
 * beside a limit. The two text functions differ in purpose: one gives the shortest text that reads
 * back as the same float, the other rounds such a text to two decimals.
 */
#include "platform/math/functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathFunctions, RoundGoesHalfToEven) {
    struct Case {
        float in;
        float out;
    };
    // 0.49999997 catches rounding done as floor(x + 0.5), because that sum is already 1 in float
    // arithmetic. Floats from 8388608 (2^23) up have no fraction, so 8388607.5 is the last tie,
    // and it goes up to the even neighbour.
    const Case cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.4999998f, 2.0f},
        {2.5000002f, 3.0f},
        {0.49999997f, 0.0f},
        {-1.2f, -1.0f},
        {-1.7f, -2.0f},
        {7.0f, 7.0f},
        {8388607.5f, 8388608.0f},
        {8388606.5f, 8388606.0f},
        {1e30f, 1e30f},
    };
    // EXPECT_EQ treats -0 and 0 as equal, so the sign of a zero result needs the separate checks
    // below.
    for (const Case& c : cases)
        EXPECT_EQ(math::Round(c.in), c.out) << c.in;
    // A zero result keeps the input's sign; infinities pass through.
    EXPECT_TRUE(std::signbit(math::Round(-0.4f)));
    EXPECT_FALSE(std::signbit(math::Round(0.4f)));
    EXPECT_EQ(math::Round(math::INFINITY_F), math::INFINITY_F);
}

// Converting a float that does not fit in an int is undefined in C++, so these functions must
// handle such input first: 1e10 gives the largest int, -1e10 the smallest and NaN gives 0.
TEST(MathFunctions, ToIntConversionsRoundAndSaturate) {
    struct Case {
        float in;
        int round;
        int floor;
        int ceil;
    };
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const Case cases[] = {
        {2.5f, 2, 2, 3},         {-2.5f, -2, -3, -2},
        {3.5f, 4, 3, 4},         {-0.5f, 0, -1, 0},
        {0.0f, 0, 0, 0},         {1e10f, max, max, max},
        {-1e10f, min, min, min}, {-2147483648.0f, min, min, min},
        {NaN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(math::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(math::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(MathFunctions, ScalarHelpers) {
    EXPECT_EQ(math::Sign(0.0f), 1.0f);
    EXPECT_EQ(math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(math::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(math::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(math::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(math::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(math::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(math::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide by zero; the result is 0 instead.
    EXPECT_EQ(math::InverseLerp(5.0f, 5.0f, 9.0f), 0.0f);
    EXPECT_EQ(math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(math::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
    // A negative step moves away from the target and is not limited by it.
    EXPECT_EQ(math::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);
    EXPECT_EQ(math::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(math::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    // The curve is t * t * (3 - 2t): for 0.25 that is 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(math::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_TRUE(math::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(math::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(math::Approximately(0.0f, math::EPSILON));
    // Near zero the tolerance is only a few of the smallest float steps, so 1e-40 is already too
    // far although EPSILON is not.
    EXPECT_FALSE(math::Approximately(0.0f, 1e-40f));
    EXPECT_EQ(math::EPSILON, 1.401298e-45f);
}

TEST(MathFunctions, WrappingAndAngles) {
    struct Case {
        const char* what;
        float got;
        float expected;
    };
    // Repeat stays at or above 0 even for negative input. DeltaAngle takes the shorter way, 340
    // becoming -20, and gives a half turn as +180 in both directions. LerpAngle does not wrap its
    // result: 350 + 20 * 0.5 = 360, and a factor of 2 is held to 1, giving 370. MoveTowardsAngle
    // returns the target itself, 10, once the step covers the gap of 20.
    const Case cases[] = {
        {"Repeat(-1, 360)", math::Repeat(-1.0f, 360.0f), 359.0f},
        {"Repeat(370, 360)", math::Repeat(370.0f, 360.0f), 10.0f},
        {"Repeat(720, 360)", math::Repeat(720.0f, 360.0f), 0.0f},
        {"PingPong(3, 2)", math::PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong(5, 2)", math::PingPong(5.0f, 2.0f), 1.0f},
        {"PingPong(2.5, 2)", math::PingPong(2.5f, 2.0f), 1.5f},
        {"DeltaAngle(10, 350)", math::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle(350, 10)", math::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle(0, 180)", math::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle(0, -180)", math::DeltaAngle(0.0f, -180.0f), 180.0f},
        {"DeltaAngle(0, 540)", math::DeltaAngle(0.0f, 540.0f), 180.0f},
        {"MoveTowardsAngle(350, 10, 5)", math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle(350, 10, 30)", math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
        {"LerpAngle(350, 10, 0.5)", math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"LerpAngle(350, 10, 2)", math::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
}

TEST(MathFunctions, FloatToTextIsTheShortestRoundTripForm) {
    struct Case {
        float in;
        const char* text;
    };
    // Size alone does not decide the form: 1e7 needs one digit and gets an exponent, while
    // 12345678 needs all eight of its digits and stays plain. Small values change between 0.0001
    // and 0.00001. The exponent has a sign and at least two digits.
    const Case cases[] = {
        {99.0f, "99"},
        {0.5f, "0.5"},
        {100.0f / 3.0f, "33.333332"},
        {1.0f / 3.0f, "0.33333334"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1000000.0f, "1000000"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345678"},
        {16777216.0f, "16777216"},
        {1e7f, "1E+07"},
        {123456789.0f, "1.2345679E+08"},
        {1e20f, "1E+20"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {-1e-10f, "-1E-10"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {math::EPSILON, "1E-45"},
        {math::INFINITY_F, "Infinity"},
        {math::NEGATIVE_INFINITY_F, "-Infinity"},
        {NaN, "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math::FloatToText(c.in), c.text);
}

TEST(MathFunctions, FloatToTextReadsBackAsTheSameFloat) {
    // A stride through every exponent and many mantissas, both signs.
    for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += 40503) {
        // 0x7F800000 is the bit pattern of infinity, so the patterns below it are the finite
        // positive floats, and setting the top bit makes each negative. The stride gives about
        // 52,800 patterns, some 207 for each exponent.
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits) | sign);
            const std::string text = math::FloatToText(v);
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        }
    }
}

TEST(MathFunctions, FormatFixed2HasTwoIntegerDigitsAndTwoDecimals) {
    struct Case {
        float in;
        const char* text;
    };
    // 2.675 is stored as about 2.67499995, which would round to 2.67; rounding the text 2.675
    // gives 2.68. The integer part is padded to two digits but never cut, so 1234.5 keeps all
    // four. The sign is settled after rounding: -0.005 becomes -00.01, while -0.001 becomes 00.00.
    const Case cases[] = {
        {5.5f, "05.50"},
        {123.456f, "123.46"},
        {0.0f, "00.00"},
        {-0.0f, "00.00"},
        {7.0f, "07.00"},
        {12.3f, "12.30"},
        {1234.5f, "1234.50"},
        {100.0f / 3.0f, "33.33"},
        // Half away from zero on the shortest decimal text.
        {0.125f, "00.13"},
        {2.675f, "02.68"},
        {12.345f, "12.35"},
        {0.005f, "00.01"},
        {0.0049999f, "00.00"},
        {0.004f, "00.00"},
        // Carries through nines into a new digit.
        {9.995f, "10.00"},
        {99.999f, "100.00"},
        // Negative values carry a sign unless they round to zero.
        {-5.5f, "-05.50"},
        {-0.005f, "-00.01"},
        {-0.001f, "00.00"},
        {1e20f, "100000000000000000000.00"},
        {1e-20f, "00.00"},
        {math::INFINITY_F, "Infinity"},
        {NaN, "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math::FormatFixed2(c.in), c.text) << c.in;
}

}  // namespace
}  // namespace platform
