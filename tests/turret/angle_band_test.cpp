#include "turret/detail/angle_band.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/math/random.h"

namespace turret::detail {
namespace {

// The fast test must give the exact single-precision formula's answer for
// every input, most of all next to the limits and the wrap.
TEST(AngleBand, AgreesWithTheExactFormulaEverywhere) {
    platform::Random random(3);
    const float limits[][2] = {{90.0f, 270.0f},  {90.0f, 180.0f},  {0.0f, 360.0f},
                               {135.0f, 225.0f}, {180.0f, 180.0f}, {300.0f, 10.0f}};
    std::vector<std::pair<float, float>> inputs;
    for (int i = 0; i < 200000; ++i)
        inputs.emplace_back(random.Range(-10.0f, 10.0f), random.Range(-10.0f, 10.0f));
    // Directions right at and around the limits: 0, 45 and 90 degree multiples.
    const float q = 1e-6f;
    for (float a : {0.0f, 1.0f, -1.0f, q, -q, 0.5f, -0.5f})
        for (float b : {0.0f, -0.0f, 1.0f, -1.0f, q, -q, 2.0f})
            inputs.emplace_back(a, b), inputs.emplace_back(b, a);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    inputs.emplace_back(nan, 1.0f);
    inputs.emplace_back(inf, 1.0f);
    inputs.emplace_back(1.0f, -inf);
    for (const auto& l : limits)
        for (const auto& [y, x] : inputs)
            ASSERT_EQ(InAngleBand(y, x, l[0], l[1]), InAngleBandExact(y, x, l[0], l[1]))
                << y << ", " << x << " in [" << l[0] << ", " << l[1] << "]";
    EXPECT_FALSE(InAngleBand(1.0f, 1.0f, nan, 270.0f));
}

}  // namespace
}  // namespace turret::detail
