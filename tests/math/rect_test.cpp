/*
 * Checks a Rect kept as position plus size: its edges, setters, hit tests and normalised
 * coordinates. The first test runs one rectangle through a chain of setters, so each expected
 * value builds on the step before it. The others start from fixed rectangles and use case tables
 * or worked points.
 */
#include "platform/math/rect.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Rect, EdgesAndSetters) {
    // MinMaxRect takes two corners while the constructor takes corner and size: width 5 - 1 = 4,
    // height 8 - 2 = 6.
    Rect r = Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f);
    EXPECT_EQ(r, Rect(1.0f, 2.0f, 4.0f, 6.0f));
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMax(), 8.0f);
    EXPECT_EQ(r.Center(), Vector2(3.0f, 5.0f));
    EXPECT_EQ(r.Size(), Vector2(4.0f, 6.0f));
    EXPECT_EQ(r.Position(), Vector2(1.0f, 2.0f));

    // Moving one edge keeps the opposite one.
    r.SetXMin(0.0f);
    EXPECT_EQ(r, Rect(0.0f, 2.0f, 5.0f, 6.0f));
    r.SetYMax(10.0f);
    EXPECT_EQ(r, Rect(0.0f, 2.0f, 5.0f, 8.0f));
    // Both far edges stay at 5 and 10, so the size becomes 5 - 1 = 4 by 10 - 1 = 9.
    r.SetMin({1.0f, 1.0f});
    EXPECT_EQ(r, Rect(1.0f, 1.0f, 4.0f, 9.0f));
    // The size is kept and the corner follows: 0 - 4 / 2 = -2 and 0 - 9 / 2 = -4.5.
    r.SetCenter({0.0f, 0.0f});
    EXPECT_EQ(r, Rect(-2.0f, -4.5f, 4.0f, 9.0f));
    r.SetSize({2.0f, 2.0f});
    r.SetPosition({3.0f, 3.0f});
    EXPECT_EQ(r, Rect(3.0f, 3.0f, 2.0f, 2.0f));
    EXPECT_EQ(r.ToString(), "(x:3, y:3, width:2, height:2)");
}

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r(0.0f, 0.0f, 10.0f, 5.0f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, true},  {{9.999f, 4.999f}, true}, {{10.0f, 1.0f}, false},
        {{1.0f, 5.0f}, false}, {{-0.001f, 1.0f}, false}, {{5.0f, 2.5f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;

    // A rectangle with negative size contains points only when inversion is allowed.
    const Rect inverted(10.0f, 5.0f, -10.0f, -5.0f);
    // It spans the same area as r, but measured backwards from (10, 5) to (0, 0).
    EXPECT_FALSE(inverted.Contains({5.0f, 2.5f}));
    EXPECT_TRUE(inverted.Contains({5.0f, 2.5f}, true));
    EXPECT_EQ(inverted.Normalized(), r);
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{5.0f, 5.0f, 10.0f, 10.0f}, true},   {{10.0f, 0.0f, 5.0f, 5.0f}, false},  // touching edge
        {{2.0f, 2.0f, 1.0f, 1.0f}, true},                                          // inside
        {{-5.0f, -5.0f, 20.0f, 20.0f}, true}, {{0.0f, 11.0f, 10.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
    const Rect inverted(15.0f, 15.0f, -10.0f, -10.0f);
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(Rect, NormalisedCoordinates) {
    const Rect r(10.0f, 20.0f, 100.0f, 50.0f);
    EXPECT_EQ(r.NormalizedToPoint({0.5f, 1.0f}), Vector2(60.0f, 70.0f));
    // The input is clamped to 0..1 first: 2 acts as 1 and gives 10 + 100, -1 acts as 0 and gives
    // 20.
    EXPECT_EQ(r.NormalizedToPoint({2.0f, -1.0f}), Vector2(110.0f, 20.0f));
    EXPECT_EQ(r.PointToNormalized({35.0f, 45.0f}), Vector2(0.25f, 0.5f));
}

}  // namespace
}  // namespace platform
