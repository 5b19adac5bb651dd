/*
 * Checks when a turret accepts a target by calling IsTargetReady directly on enemies placed for
 * the purpose and reading the verdict back from targetStatus. Tables of positions probe both sides
 * of the angle limits in 3D and 2D, and of a distance band whose outer reach depends on whether
 * the turret may shoot or merely follows. Further tests cover which refusal is reported first, the
 * line drawn per check, and the timer that makes an attacking turret drop a target that stays
 * unready. The status texts and lines are compared on turrets built with debugMode on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/render/debug_line_recorder.h"
#include "tests/turret/turret_test_support.h"

namespace turret::testing {
namespace {

// Helper for the placement tables. It needs a turret with debugMode set, because the status text
// is its result.
class ReadinessTest : public TurretFixture {
  protected:
    // The status a debug-mode turret records for a target at `position`.
    std::string StatusOf(SuperTurret& t, const Vector3& position) {
        // The enemy lives for one query and is destroyed at once, so the cases of a table can't
        // influence each other. The check in between ties the two answers together: the call
        // returns true exactly when the status is empty.
        Entity& e = Enemy(position);
        const bool ready = t.IsTargetReady(e);
        EXPECT_EQ(ready, t.targetStatus.empty());
        world.DestroyNow(e);
        return t.targetStatus;
    }
};

constexpr const char* READY = "";
constexpr const char* ANGLE = "IVALID ANGLE";
constexpr const char* DISTANCE = "IVALID DISTANCE";

struct PlaceCase {
    const char* what;
    Vector3 position;
    const char* status;
};

TEST_F(ReadinessTest, AngleLimitsIn3DWithTheDefaultFrame) {
    // The limits are inclusive at both ends, so each edge has a partner just outside it. For (5,
    // 0, -0.09) the overshoot is atan(0.09 / 5), about 1 degree, giving h = 271 against a maximum
    // of 270; for (0, -0.1, 5) v is about 181 against a maximum of 180.
    Rig rig = Build({}, [](SuperTurret& t) { t.debugMode = true; });
    // h: 180 ahead, 90 left, 270 right, 0 behind; v: 90 up, 180 level, 270 down.
    const PlaceCase cases[] = {
        {"ahead", {0.0f, 0.0f, 5.0f}, READY},
        {"left, h = 90 (edge)", {-5.0f, 0.0f, 0.0f}, READY},
        {"right, h = 270 (edge)", {5.0f, 0.0f, 0.0f}, READY},
        {"just behind right, h = 271", {5.0f, 0.0f, -0.09f}, ANGLE},
        {"behind, h = 0", {0.0f, 0.0f, -5.0f}, ANGLE},
        {"straight up, v = 90 (edge)", {0.0f, 5.0f, 0.0f}, READY},
        {"45 degrees up", {0.0f, 5.0f, 5.0f}, READY},
        {"slightly below level", {0.0f, -0.1f, 5.0f}, ANGLE},
        {"straight down, v = 270", {0.0f, -5.0f, 0.0f}, ANGLE},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(StatusOf(*rig.turret, c.position), c.status) << c.what;

    // The frame turns with the turret.
    rig.turret->GetTransform().SetRotation(platform::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // With the turret turned half round, the same two world points swap their verdicts, which
    // shows that the angles are measured in the turret's own axes.
    EXPECT_EQ(StatusOf(*rig.turret, {0.0f, 0.0f, 5.0f}), ANGLE);
    EXPECT_EQ(StatusOf(*rig.turret, {0.0f, 0.0f, -5.0f}), READY);
}

TEST_F(ReadinessTest, AngleLimitsIn2DUseTheLocalUpAxisAsAhead) {
    Rig rig = Build({}, [](SuperTurret& t) {
        t.debugMode = true;
        t.mode = Mode::game2D;
        t.cannonMinHAngle = 135.0f;  // a quarter turn wide around ahead
        t.cannonMaxHAngle = 225.0f;
    });
    // Ahead is +y here, so (5, 5, 0) lies 45 degrees off it: h = 180 - 45 = 135, exactly on the
    // lower limit and still accepted.
    const PlaceCase narrow[] = {
        {"ahead, h = 180", {0.0f, 5.0f, 0.0f}, READY},
        {"towards +x, h = 90", {5.0f, 0.0f, 0.0f}, ANGLE},
        {"45 towards +x, h = 135 (edge)", {5.0f, 5.0f, 0.0f}, READY},
        {"45 towards -x, h = 225 (edge)", {-5.0f, 5.0f, 0.0f}, READY},
        {"below, h = 0", {0.0f, -5.0f, 0.0f}, ANGLE},
    };
    for (const PlaceCase& c : narrow)
        EXPECT_EQ(StatusOf(*rig.turret, c.position), c.status) << c.what;
    // The limits are changed on the running turret and count from the next query on, without a new
    // set-up. What was refused at h = 90 now lies on the edge.
    rig.turret->cannonMinHAngle = 90.0f;
    rig.turret->cannonMaxHAngle = 270.0f;
    const PlaceCase wide[] = {
        {"towards +x, h = 90 (edge)", {5.0f, 0.0f, 0.0f}, READY},
        {"towards -x, h = 270 (edge)", {-5.0f, 0.0f, 0.0f}, READY},
        // No vertical test in 2D: depth does not matter.
        {"ahead, off the plane", {0.0f, 5.0f, -3.0f}, READY},
    };
    for (const PlaceCase& c : wide)
        EXPECT_EQ(StatusOf(*rig.turret, c.position), c.status) << c.what;
}

TEST_F(ReadinessTest, DistanceBandIsComparedOnSquares) {
    Rig rig = Build({}, [](SuperTurret& t) {
        t.debugMode = true;
        t.minimumDistance = 2.0f;
        t.hasTargetingArea = true;
    });
    // The band is open below and closed above: 2.0 squared is 4, which is not more than 4, so it
    // is refused, while 10.0 squared equals the limit of 100 and passes. 10.001 squared is about
    // 100.02 and fails.
    const PlaceCase shootable[] = {
        {"at the minimum", {0.0f, 0.0f, 2.0f}, DISTANCE},
        {"just past the minimum", {0.0f, 0.0f, 2.001f}, READY},
        {"at the attack radius", {0.0f, 0.0f, 10.0f}, READY},
        {"just past the attack radius", {0.0f, 0.0f, 10.001f}, DISTANCE},
    };
    SuperTurret& t = *rig.turret;
    // ReadyToShoot true: the reach is the attack radius.
    Entity& held = Enemy({0.0f, 0.0f, 5.0f});
    // A held target inside the attack area is what makes ReadyToShoot true. It must stay alive
    // through the table, since StatusOf only queries its own short-lived enemies.
    Enter(t, held);
    t.ChooseNewTarget();
    ASSERT_TRUE(t.ReadyToShoot());
    for (const PlaceCase& c : shootable)
        EXPECT_EQ(StatusOf(t, c.position), c.status) << c.what;
    // Only followed: the reach is the targeting radius.
    Exit(t, held);
    ASSERT_FALSE(t.ReadyToShoot());
    // The same turret now accepts 20 where it refused 10.001 a moment ago; only the loss of
    // ReadyToShoot has changed the reach.
    EXPECT_EQ(StatusOf(t, {0.0f, 0.0f, 20.0f}), READY);
    EXPECT_EQ(StatusOf(t, {0.0f, 0.0f, 20.01f}), DISTANCE);
}

TEST_F(ReadinessTest, DeadOrNoneComesFirstAndReadyClearsTheStatus) {
    Rig rig = Build({}, [](SuperTurret& t) { t.debugMode = true; });
    SuperTurret& t = *rig.turret;
    // This enemy would fail each of the checks, so the text that comes back shows which one is
    // made first.
    Entity& e = Enemy({0.0f, 0.0f, -50.0f});  // behind and out of range, and dead
    e.GetComponent<FakeEnemy>()->dead = true;
    EXPECT_FALSE(t.IsTargetReady(e));
    EXPECT_EQ(t.targetStatus, "ENEMY DEAD OR NULL");
    EXPECT_FALSE(t.IsTargetReady(nullptr));
    EXPECT_EQ(t.targetStatus, "ENEMY DEAD OR NULL");
    Entity& plain = Plain({0.0f, 0.0f, 5.0f});  // no enemy component: never dead
    // A value other than zero is planted so that the reset by a passing check can be seen.
    t.timeTargetNotReady = 3.0f;
    EXPECT_TRUE(t.IsTargetReady(plain));
    EXPECT_EQ(t.targetStatus, "");
    EXPECT_FLOAT_EQ(t.timeTargetNotReady, 0.0f);
}

TEST_F(ReadinessTest, DebugModeDrawsTheTestedLineGreenWhenReadyRedOtherwise) {
    Rig rig = Build({}, [](SuperTurret& t) {
        t.debugMode = true;
        // Moved off the origin, so a line that started at the world's zero point instead of at the
        // turret would be noticed.
        t.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    });
    Entity& ready = Enemy({1.0f, 0.0f, 5.0f});
    Entity& behind = Enemy({1.0f, 0.0f, -5.0f});
    Step();
    rig.turret->IsTargetReady(ready);
    rig.turret->IsTargetReady(behind);
    const auto lines = world.GetService<platform::DebugLineRecorder>().Lines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].start, (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(lines[0].end, (Vector3{1.0f, 0.0f, 5.0f}));
    EXPECT_EQ(lines[0].color, platform::Color::Green());
    EXPECT_EQ(lines[1].end, (Vector3{1.0f, 0.0f, -5.0f}));
    EXPECT_EQ(lines[1].color, platform::Color::Red());
}

// An attacking turret whose target stays unready gives it up in the first test
// after waitingTimeIfNotVisible seconds without a passing one.
TEST_F(ReadinessTest, GiveUpTimer) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipNotVisibleTargets" : "never skip");
        Rig rig = Build({}, [skip](SuperTurret& t) { t.skipNotVisibleTargets = skip; });
        SuperTurret& t = *rig.turret;
        Entity& e = Enemy({0.0f, 0.0f, 5.0f});
        Enter(t, e);
        Step(3);
        ASSERT_EQ(rig.State(), StateID::Attacking);
        e.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});  // behind: unready from now on
        int frames = 0;
        // The cap of 400 frames is 8 seconds, well past the 5 second wait. It ends the loop in the
        // case where the target is never given up.
        while (t.Target() && frames < 400) {
            Step();
            ++frames;
        }
        if (skip) {
            // 5 s at 0.02 s a frame; the test that finds the timer at 5 s gives up.
            EXPECT_GE(frames, 250);
            EXPECT_LE(frames, 252);
            EXPECT_FALSE(t.Target());
            EXPECT_FLOAT_EQ(t.timeTargetNotReady, 0.0f);
        } else {
            EXPECT_EQ(frames, 400);
            EXPECT_EQ(t.Target(), &e);
        }
    }
}

}  // namespace
}  // namespace turret::testing
