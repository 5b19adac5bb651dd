/*
 * Checks a box held as centre and size and a ray held as origin and direction, comparing
 * whole-number results exactly, without a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/math/bounds.h"
#include "platform/math/ray.h"

namespace platform {
namespace {

TEST(Bounds, CornersContainmentAndGrowth) {
    Bounds box{{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}};
    EXPECT_EQ(box.Extents(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.Min(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.Max(), Vector3(2.0f, 4.0f, 6.0f));
    EXPECT_TRUE(box.Contains({2.0f, 4.0f, 6.0f})) << "faces are inside";
    EXPECT_TRUE(box.Contains({1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(box.Contains({2.001f, 1.0f, 1.0f}));
    EXPECT_FALSE(box.Contains({1.0f, -0.001f, 1.0f}));

    // The box must shift its centre as well as grow: x now spans -2 to 2 and z 0 to 8, so the
    // centre becomes (0, 2, 4) and the size (4, 4, 8).
    box.Encapsulate({-2.0f, 1.0f, 8.0f});
    EXPECT_EQ(box.Min(), Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.Max(), Vector3(2.0f, 4.0f, 8.0f));
    box.Encapsulate({0.0f, 1.0f, 1.0f});  // inside: unchanged
    EXPECT_EQ(box.center, Vector3(0.0f, 2.0f, 4.0f));
    EXPECT_EQ(box.size, Vector3(4.0f, 4.0f, 8.0f));

    // A box of no size grows from its centre.
    Bounds point{{1.0f, 1.0f, 1.0f}, {}};
    point.Encapsulate({3.0f, 1.0f, -1.0f});
    EXPECT_EQ(point.Min(), Vector3(1.0f, 1.0f, -1.0f));
    EXPECT_EQ(point.Max(), Vector3(3.0f, 1.0f, 1.0f));
}

TEST(Ray, PointsAlongTheDirectionAsGiven) {
    // The direction is not normalised: its length is 2, so 0.5 moves z by 0.5 * 2 = 1, and -1 goes
    // behind the origin to -2.
    constexpr Ray ray{{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    static_assert(ray.GetPoint(0.5f).z == 1.0f);
    EXPECT_EQ(ray.GetPoint(0.0f), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ray.GetPoint(-1.0f), Vector3(1.0f, 0.0f, -2.0f));
}

}  // namespace
}  // namespace platform
