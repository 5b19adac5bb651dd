/*
 * Checks the debug lines a turret draws by running one recorded draw pass and looking at the
 * commands that carry the turret's id. Colour tells the parts apart: red, blue and yellow for the
 * range circles, white for the angle limits. Tests set up the turret first and draw afterwards,
 * then compare world-space end points, relying on the recorded order to know which line is which.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gizmo_recorder.h"
#include "tests/turret/turret_test_support.h"

namespace turret::testing {
namespace {

using platform::Color;
using platform::GizmoCommand;

class TurretGizmosTest : public TurretFixture {
  protected:
    // Keeps only commands whose source is this turret, so drawing by other objects in the world
    // can't upset the counts. Matches stay in recorded order, and the tests index into them on
    // that basis.
    std::vector<GizmoCommand> Draw(const SuperTurret& t) {
        auto& recorder = world.GetService<platform::GizmoRecorder>();
        recorder.DrawPass();
        std::vector<GizmoCommand> out;
        for (const GizmoCommand& c : recorder.Commands())
            if (c.source == t.Id()) out.push_back(c);
        return out;
    }
    // Returns copies in their original order, so white[0] is the first limit line drawn and the
    // result stays valid even when the input is a temporary.
    static std::vector<GizmoCommand> OfColor(const std::vector<GizmoCommand>& all,
                                             const Color& color) {
        std::vector<GizmoCommand> out;
        for (const GizmoCommand& c : all)
            if (c.color == color) out.push_back(c);
        return out;
    }
    // Compares each axis on its own with a small tolerance, since the points come from float
    // trigonometry and would rarely match exactly.
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(TurretGizmosTest, NothingIsDrawnWithoutDebugMode) {
    Rig rig = Build();
    EXPECT_TRUE(Draw(*rig.turret).empty());
}

TEST_F(TurretGizmosTest, RangesAndLimitsInTheirColoursAndOrder) {
    Rig rig = Build({}, [](SuperTurret& t) {
        t.debugMode = true;
        t.minimumDistance = 2.0f;
        t.hasTargetingArea = true;
    });
    // Moved off the origin so that lines drawn around the world's centre instead of the turret
    // would fail.
    rig.turret->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    const auto all = Draw(*rig.turret);
    // 32 segments per circle (points every 0.2 radians up to 6.2, then closed).
    ASSERT_EQ(all.size(), 32U * 3U + 2U + 2U);
    // Dividing the index by 32 gives the block: 0 to 31 red, 32 to 63 blue, 64 to 95 yellow, and
    // 96 to 99 give 3, white.
    const std::vector<Color> order{Color::Red(), Color::Blue(), Color::Yellow(), Color::White()};
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].color, order[std::min<std::size_t>(i / 32, 3)]) << i;
    for (const auto& [color, radius] :
         {std::pair{Color::Red(), 10.0f}, {Color::Blue(), 2.0f}, {Color::Yellow(), 20.0f}}) {
        const auto circle = OfColor(all, color);
        ASSERT_EQ(circle.size(), 32U);
        ExpectNear(circle.front().WorldFrom(), {5.0f, 0.0f, radius});
        ExpectNear(circle.back().WorldTo(), {5.0f, 0.0f, radius});  // closed
        for (const auto& line : circle)
            EXPECT_NEAR((line.WorldFrom() - Vector3{5.0f, 0.0f, 0.0f}).Magnitude(), radius, 1e-3f);
    }
    // Limits 90 and 270: along -x and +x from the minimum distance to the attack radius.
    const auto white = OfColor(all, Color::White());
    // An assertion that stops the test, because the lines below index up to white[3].
    ASSERT_EQ(white.size(), 4U);
    // With the turret at x = 5, minimum distance 2 and attack radius 10, the first line runs from
    // 5 - 2 = 3 to 5 - 10 = -5, the second from 5 + 2 = 7 to 5 + 10 = 15.
    ExpectNear(white[0].WorldFrom(), {3.0f, 0.0f, 0.0f});
    ExpectNear(white[0].WorldTo(), {-5.0f, 0.0f, 0.0f});
    ExpectNear(white[1].WorldFrom(), {7.0f, 0.0f, 0.0f});
    ExpectNear(white[1].WorldTo(), {15.0f, 0.0f, 0.0f});
    // Vertical limits 90 and 180 from the base: straight up, straight ahead.
    ExpectNear(white[2].WorldFrom(), {5.0f, 0.0f, 0.0f});
    // Vertical lines start at the base itself, not at the minimum distance, and are as long as the
    // attack radius.
    ExpectNear(white[2].WorldTo(), {5.0f, 10.0f, 0.0f});
    ExpectNear(white[3].WorldTo(), {5.0f, 0.0f, 10.0f});
}

// A scale of 2 turns the red radius of 10 into 20, while the limit lines still end 10 from the
// turret. The turret is not moved here, so magnitudes measured from the origin serve as distances.
TEST_F(TurretGizmosTest, AScaledTurretScalesItsCirclesButNotItsLimitLines) {
    Rig rig = Build({}, [](SuperTurret& t) { t.debugMode = true; });
    rig.turret->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    const auto all = Draw(*rig.turret);
    const auto red = OfColor(all, Color::Red());
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.front().WorldFrom().Magnitude(), 20.0f, 1e-3f);
    const auto white = OfColor(all, Color::White());
    ASSERT_EQ(white.size(), 4U);
    EXPECT_NEAR(white[0].WorldTo().Magnitude(), 10.0f, 1e-3f);
    EXPECT_NEAR(white[2].WorldTo().Magnitude(), 10.0f, 1e-3f);
}

TEST_F(TurretGizmosTest, In2DTheCirclesLieInTheXYPlaneAndNoVerticalLinesAreDrawn) {
    Rig rig = Build({}, [](SuperTurret& t) {
        t.debugMode = true;
        t.mode = Mode::game2D;
    });
    const auto all = Draw(*rig.turret);
    const auto red = OfColor(all, Color::Red());
    for (const auto& line : red)
        EXPECT_NEAR(line.WorldFrom().z, 0.0f, 1e-5f);
    // The circle starts on the up axis here, where the 3D one starts on the forward axis.
    ExpectNear(red.front().WorldFrom(), {0.0f, 10.0f, 0.0f});
    const auto white = OfColor(all, Color::White());
    ASSERT_EQ(white.size(), 2U);
    // 90 turns from the up axis clockwise (+x), 270 counter-clockwise (-x).
    ExpectNear(white[0].WorldTo(), {10.0f, 0.0f, 0.0f});
    ExpectNear(white[1].WorldTo(), {-10.0f, 0.0f, 0.0f});
}

// The vertical lines start from the base, so without one only the two horizontal limits remain.
TEST_F(TurretGizmosTest, WithoutABodyControllerTheVerticalLinesAreLeftOut) {
    Rig rig = Build({.body = false}, [](SuperTurret& t) { t.debugMode = true; });
    const auto white = OfColor(Draw(*rig.turret), Color::White());
    EXPECT_EQ(white.size(), 2U);
}

}  // namespace
}  // namespace turret::testing
