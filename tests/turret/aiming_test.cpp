#include "turret/detail/aiming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/math/random.h"
#include "tests/turret/motion_test_support.h"

namespace turret::testing {
namespace {

constexpr float EPS = 0.05f;  // degrees

// The same direction reads as 0 or as a value just below 360.
float Wrapped(float degrees) {
    return degrees > 359.9f ? degrees - 360.0f : degrees;
}

// Degrees between two readings in [0, 360), across the wrap.
float Apart(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

class AimingTest : public MotionFixture {};

TEST_F(AimingTest, TargetStraightAheadGivesYawZeroAndPointing) {
    BuildRig();
    Step();
    EXPECT_NEAR(Wrapped(BaseYaw()), 0.0f, EPS);
    EXPECT_TRUE(body->IsPointingTarget());
    EXPECT_NEAR(Wrapped(CannonPitch()), 0.0f, EPS);
    EXPECT_TRUE(cannon->IsPointingTarget());
}

// Where a part ends after one full-speed step and whether it then counts as
// pointing. The base compares with its clamped goal, the cannon with the
// unclamped elevation; forced aiming lifts every limit.
struct LimitCase {
    std::string name;
    Vector3 target;
    float minV, maxV;
    bool forced;
    float yaw;
    bool basePointing;
    float pitch;
    bool cannonPointing;
};

class AimingLimitTest : public AimingTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AimingLimitTest, PartsStopAtTheLimitsUnlessForced) {
    const LimitCase& c = GetParam();
    BuildRig();
    turret->minV = c.minV;
    turret->maxV = c.maxV;
    turret->SetShootingPointIgnoringAllConstraints(c.target, c.forced);
    turret->target = c.target;
    Step();
    EXPECT_NEAR(Wrapped(BaseYaw()), c.yaw, EPS);
    EXPECT_EQ(body->IsPointingTarget(), c.basePointing);
    EXPECT_NEAR(Wrapped(CannonPitch()), c.pitch, EPS);
    EXPECT_EQ(cannon->IsPointingTarget(), c.cannonPointing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimingLimitTest,
    ::testing::Values(
        // A quarter turn to the right and a little behind: held at +90.
        LimitCase{"BeyondRightLimit", {5.0f, 0.0f, -1.0f}, 90, 180, false, 90.0f, true, 0, true},
        LimitCase{"BeyondLeftLimit", {-5.0f, 0.0f, -1.0f}, 90, 180, false, 270.0f, true, 0, true},
        // 45 degrees up with at most 30 allowed: held at 30 up (pitch 330), not pointing.
        LimitCase{
            "AboveHighestElevation", {0.0f, 5.0f, 5.0f}, 150, 180, false, 0, true, 330.0f, false},
        // Below level with level the lowest allowed.
        LimitCase{
            "BelowLowestElevation", {0.0f, -2.0f, 5.0f}, 90, 180, false, 0, true, 0.0f, false},
        // Forced: straight behind and 45 up, past every limit.
        LimitCase{"ForcedPastEveryLimit",
                  {0.0f, 5.0f, -5.0f},
                  150,
                  180,
                  true,
                  180.0f,
                  true,
                  315.0f,
                  true}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return p.param.name; });

struct InterpolationCase {
    std::string name;
    InterpolationType type;
    float speed;     // x frame time 0.02
    float expected;  // yaw after one step towards a goal 90 degrees to the right
};

class InterpolationTest : public AimingTest,
                          public ::testing::WithParamInterface<InterpolationCase> {};

TEST_P(InterpolationTest, OneStepTowardsAGoalAQuarterTurnAway) {
    const InterpolationCase& c = GetParam();
    BuildRig();
    turret->type = c.type;
    turret->baseSpeed = c.speed;
    turret->target = {5.0f, 0.0f, 0.0f};
    Step();
    EXPECT_NEAR(Wrapped(BaseYaw()), c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterpolationTest,
    ::testing::Values(
        // frame time x speed >= 1 reaches the goal in one step.
        InterpolationCase{"LerpReaches", InterpolationType::LERP, 50.0f, 90.0f},
        InterpolationCase{"SlerpReaches", InterpolationType::SLERP, 60.0f, 90.0f},
        // Half way: slerp turns by half the angle, the normalised lerp too for a
        // single-axis turn.
        InterpolationCase{"SlerpHalfWay", InterpolationType::SLERP, 25.0f, 45.0f},
        InterpolationCase{"LerpHalfWay", InterpolationType::LERP, 25.0f, 45.0f},
        // TOWARDS turns by frame time x speed degrees and never overshoots.
        InterpolationCase{"TowardsTurnsByDegrees", InterpolationType::TOWARDS, 500.0f, 10.0f},
        InterpolationCase{"TowardsDoesNotOvershoot", InterpolationType::TOWARDS, 100000.0f, 90.0f}),
    [](const ::testing::TestParamInfo<InterpolationCase>& p) { return p.param.name; });

TEST_F(AimingTest, TowardsReachesTheGoalOnceTheRemainderFitsInAStep) {
    BuildRig();
    turret->type = InterpolationType::TOWARDS;
    turret->baseSpeed = 2000.0f;  // 40 degrees per step
    turret->target = {5.0f, 0.0f, 0.0f};
    std::vector<float> yaws;
    for (int i = 0; i < 4; ++i) {
        Step();
        yaws.push_back(Wrapped(BaseYaw()));
    }
    EXPECT_NEAR(yaws[0], 40.0f, 0.01f);
    EXPECT_NEAR(yaws[1], 80.0f, 0.01f);
    EXPECT_NEAR(yaws[2], 90.0f, 0.01f);
    EXPECT_NEAR(yaws[3], 90.0f, 0.01f);
}

// Turns the base and cannon away from rest, then lets the turret go idle.
class ReturnToRestTest : public AimingTest {
  protected:
    void TurnAway() {
        turret->target = {5.0f, 5.0f, 0.0f};
        turret->minV = 0.0f;
        Step();
        ASSERT_NEAR(Wrapped(BaseYaw()), 90.0f, EPS);
        turret->idle = true;
    }
};

TEST_F(ReturnToRestTest, EachStepClosesSevenPercentWhateverTheFrameTime) {
    BuildRig();
    TurnAway();
    const Quaternion rest = body->OriginalRotation();
    float before = Quaternion::Angle(body->GetTransform().LocalRotation(), rest);
    for (double dt : {0.02, 0.5, 0.001}) {
        Step(1, dt);
        const float after = Quaternion::Angle(body->GetTransform().LocalRotation(), rest);
        EXPECT_NEAR(after, before * 0.93f, 0.01f) << "frame time " << dt;
        before = after;
    }
    EXPECT_TRUE(body->Enabled());
}

TEST_F(ReturnToRestTest, SnapsBelowOneDegreeAndAFullTurretsControllersSwitchOff) {
    BuildRig(/*autoDisable=*/true);
    body->SetEnabled(true);
    cannon->SetEnabled(true);
    TurnAway();
    int steps = 0;
    while (body->Enabled() && steps < 200) {
        const float angle =
            Quaternion::Angle(body->GetTransform().LocalRotation(), body->OriginalRotation());
        Step();
        ++steps;
        const float now =
            Quaternion::Angle(body->GetTransform().LocalRotation(), body->OriginalRotation());
        // Every step either closes 7 % or, from below 1 degree after it, snaps.
        if (now != 0.0f) {
            EXPECT_NEAR(now, angle * 0.93f, 0.01f);
        } else {
            EXPECT_LT(angle * 0.93f, 1.0f + 0.01f);
        }
    }
    // 90 degrees x 0.93^n < 1 needs n = 63 steps.
    EXPECT_EQ(steps, 63);
    EXPECT_FALSE(body->Enabled());
    EXPECT_EQ(body->GetTransform().LocalRotation(), body->OriginalRotation());
    Step(100);
    EXPECT_FALSE(cannon->Enabled());
    EXPECT_EQ(cannon->GetTransform().LocalRotation(), cannon->OriginalRotation());
}

TEST_F(ReturnToRestTest, ASimpleTurretsControllersStayOnAndHoldTheirParts) {
    BuildRig(/*autoDisable=*/false);
    TurnAway();
    Step(100);
    EXPECT_TRUE(body->Enabled());
    EXPECT_TRUE(cannon->Enabled());
    EXPECT_EQ(body->GetTransform().LocalRotation(), body->OriginalRotation());
}

TEST_F(ReturnToRestTest, RestingLeavesThePointingFlagAsItWas) {
    BuildRig();
    TurnAway();
    ASSERT_TRUE(body->IsPointingTarget());
    Step(10);
    EXPECT_TRUE(body->IsPointingTarget());
}

// Readings of 359.9 and 0.1 are 359.8 apart: no wrapping at 360.
TEST_F(AimingTest, ReadingsAcrossZeroAreFarApart) {
    struct Case {
        float restYaw;
        bool pointing;
    };
    for (const Case c : {Case{-0.1f, false}, Case{0.2f, true}}) {
        platform::World w;
        platform::Entity& root = w.CreateEntity("Turret");
        auto& t = root.AddComponent<ScriptedTurret>();
        t.baseSpeed = 0.0f;  // the base stays where it rests
        const float goalYaw = 0.1f * 0.017453292f;
        t.target = {5.0f * std::sin(goalYaw), 0.0f, 5.0f * std::cos(goalYaw)};
        platform::Entity& base = w.CreateEntity("Base");
        base.GetTransform().SetParent(&root.GetTransform());
        base.GetTransform().SetLocalEulerAngles({0.0f, c.restYaw, 0.0f});
        auto& b = base.AddComponent<BodyController>();
        b.SetTurretActor(t);
        w.Step(DT);
        EXPECT_EQ(b.IsPointingTarget(), c.pointing) << "rest yaw " << c.restYaw;
    }
}

TEST_F(AimingTest, ChangesBetweenStepsAreDiscarded) {
    BuildRig();
    Step();
    const Quaternion left = body->GetTransform().LocalRotation();
    body->GetTransform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    turret->baseSpeed = 0.0f;
    Step();
    EXPECT_EQ(body->GetTransform().LocalRotation(), left);
}

TEST_F(AimingTest, ADisabledControllerResumesFromWhereItLeftThePart) {
    BuildRig();
    turret->target = {5.0f, 0.0f, 0.0f};
    Step();
    body->SetEnabled(false);
    body->GetTransform().SetLocalRotation(Quaternion::Identity());
    Step();
    EXPECT_NEAR(Wrapped(BaseYaw()), 0.0f, EPS);  // nothing steps while off
    turret->baseSpeed = 0.0f;
    body->SetEnabled(true);
    Step();
    EXPECT_NEAR(Wrapped(BaseYaw()), 90.0f, EPS);
}

TEST_F(AimingTest, APartWithoutParentAimsInItsOwnFrame) {
    platform::Entity& root = world.CreateEntity("Turret");
    auto& t = root.AddComponent<ScriptedTurret>();
    t.type = InterpolationType::TOWARDS;
    t.baseSpeed = 500.0f;  // 10 degrees per step
    t.target = {5.0f, 0.0f, 0.0f};
    platform::Entity& base = world.CreateEntity("Base");
    auto& b = base.AddComponent<BodyController>();
    b.SetTurretActor(t);
    // The frame turns with the part, so the goal keeps moving ahead of it:
    // every step turns by the full 10 degrees.
    world.Step(DT);
    world.Step(DT);
    EXPECT_NEAR(base.GetTransform().LocalEulerAngles().y, 20.0f, 0.01f);
}

TEST_F(AimingTest, ControllersWithoutATurretLeaveTheirPartsAlone) {
    platform::Entity& base = world.CreateEntity("Base");
    base.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    auto& b = base.AddComponent<BodyController>();
    auto& c = base.AddComponent<CannonController>();
    Step(3);
    EXPECT_NEAR(base.GetTransform().LocalEulerAngles().y, 30.0f, 0.01f);
    EXPECT_FALSE(b.IsPointingTarget());
    EXPECT_FALSE(c.IsPointingTarget());
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

TEST_F(AimingTest, ADestroyedTurretStopsTheSteps) {
    BuildRig();
    Step();
    world.DestroyNow(turret->GetEntity().GetComponent<ScriptedTurret>());
    const Quaternion left = body->GetTransform().LocalRotation();
    Step(2);
    EXPECT_EQ(body->GetTransform().LocalRotation(), left);
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// ---- 2D ----

TEST_F(AimingTest, In2DTheBaseTurnsAboutTheDepthAxisWithinTheLimits) {
    struct Case {
        Vector3 target;
        float roll;  // local Euler z after a full-speed step
    };
    // Up is straight ahead; a target on the left (-x) is a quarter turn
    // counter-clockwise (z = 90), on the right z = 270; straight below is beyond
    // the limits and is held at the nearer bound.
    for (const Case c : {Case{{0.0f, 5.0f, 0.0f}, 0.0f}, Case{{-5.0f, 0.0f, 0.0f}, 90.0f},
                         Case{{5.0f, 0.0f, 0.0f}, 270.0f}, Case{{-5.0f, 5.0f, 0.0f}, 45.0f}}) {
        BuildRig();
        turret->mode = Mode::game2D;
        turret->target = c.target;
        Step();
        EXPECT_NEAR(Wrapped(body->GetTransform().LocalEulerAngles().z), c.roll, EPS)
            << c.target.ToString();
        EXPECT_TRUE(body->IsPointingTarget());
        EXPECT_NEAR(Wrapped(BaseYaw()), 0.0f, EPS);
    }
}

TEST_F(AimingTest, In2DCannonsReportPointingAndSwitchOffAfterTheirFirstStep) {
    BuildRig();
    turret->mode = Mode::game2D;
    turret->target = {0.0f, -5.0f, 0.0f};  // wherever the target is
    const Quaternion before = cannon->GetTransform().LocalRotation();
    Step();
    EXPECT_TRUE(cannon->IsPointingTarget());
    EXPECT_FALSE(cannon->Enabled());
    EXPECT_EQ(cannon->GetTransform().LocalRotation(), before);
}

TEST(AimingLimitFrame, RawAnglesMapSo180IsStraightAhead) {
    EXPECT_FLOAT_EQ(detail::ToLimitFrame(0.0f), 180.0f);
    EXPECT_FLOAT_EQ(detail::ToLimitFrame(90.0f), 270.0f);
    EXPECT_FLOAT_EQ(detail::ToLimitFrame(270.0f), 90.0f);
    EXPECT_FLOAT_EQ(detail::ToLimitFrame(180.0f), 0.0f);
    // The minimum is tested first.
    EXPECT_FLOAT_EQ(detail::ClampToLimits(50.0f, 100.0f, 60.0f), 100.0f);
    EXPECT_FLOAT_EQ(detail::ClampToLimits(80.0f, 100.0f, 60.0f), 100.0f);
}

// The aiming steps read single Euler angles and build goals from cached turns;
// each must give what the runtime's full forms give.
TEST(AimingArithmetic, SingleAnglesAndGoalsMatchTheRuntimesForms) {
    platform::Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const Vector3 e{random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                        random.Range(0.0f, 360.0f)};
        // Some at gimbal lock, where yaw takes all of the turn about the vertical.
        const Vector3 angles = i % 10 == 0 ? Vector3{90.0f, e.y, e.z} : e;
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 full = q.EulerAngles();
        // Yaw and roll are ill-conditioned within a few degrees of straight up or
        // down (where they trade places); there single precision keeps 0.05.
        const bool nearPole = std::fabs(std::fabs(full.x - 180.0f) - 90.0f) < 3.0f;
        const float tolerance = nearPole ? 0.05f : 1e-3f;
        ASSERT_NEAR(Apart(detail::EulerX(q), full.x), 0.0f, 1e-3f) << angles.ToString();
        ASSERT_NEAR(Apart(detail::EulerY(q), full.y), 0.0f, tolerance) << angles.ToString();
        ASSERT_NEAR(Apart(detail::EulerZ(q), full.z), 0.0f, tolerance) << angles.ToString();

        const Quaternion goal = detail::Rounded(
            detail::Product(detail::Turn(angles.y, 1),
                            detail::Product(detail::Turn(angles.x, 0), detail::Turn(angles.z, 2))));
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(goal[k], q[k], 1e-6f) << angles.ToString();

        const Vector3 p{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f),
                        random.Range(-5.0f, 5.0f)};
        const Vector3 look = Quaternion::LookRotation(p, Vector3::Up()).EulerAngles();
        EXPECT_NEAR(Apart(detail::LookYaw(p), look.y), 0.0f, 1e-3f);
        EXPECT_NEAR(Apart(detail::LookPitch(p), look.x), 0.0f, 1e-3f);
    }
    // Along the up axis and at zero length the look rotation itself is read.
    // (Checked after the random cases below.)
    for (const Vector3 p : {Vector3{0.0f, 3.0f, 0.0f}, Vector3{1e-7f, -2.0f, 0.0f}, Vector3{}}) {
        const Vector3 look = Quaternion::LookRotation(p, Vector3::Up()).EulerAngles();
        EXPECT_EQ(detail::LookYaw(p), look.y);
        EXPECT_EQ(detail::LookPitch(p), look.x);
    }
}

// The inlined arc tangent keeps the library's quadrants, signed zeros and
// special values, and its precision.
TEST(AimingArithmetic, ArcTangentMatchesTheLibrary) {
    const float inf = INFINITY;
    const float cases[][2] = {{0.0f, 1.0f},   {-0.0f, 1.0f},  {0.0f, -1.0f},  {-0.0f, -1.0f},
                              {1.0f, 0.0f},   {1.0f, -0.0f},  {-1.0f, 0.0f},  {0.0f, 0.0f},
                              {-0.0f, -0.0f}, {inf, 1.0f},    {1.0f, -inf},   {3e38f, 3e38f},
                              {1e-30f, 1.0f}, {-2.0f, -2.0f}, {0.4142f, 1.0f}};
    for (const auto& c : cases) {
        const float got = detail::ArcTangent2(c[0], c[1]);
        const float want = std::atan2(c[0], c[1]);
        EXPECT_NEAR(got, want, 3e-7f) << c[0] << ", " << c[1];
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c[0] << ", " << c[1];
    }
    EXPECT_TRUE(std::isnan(detail::ArcTangent2(NAN, 1.0f)));
    platform::Random random(5);
    for (int i = 0; i < 20000; ++i) {
        const float y = random.Range(-10.0f, 10.0f) * (i % 3 == 0 ? 1e-4f : 1.0f);
        const float x = random.Range(-10.0f, 10.0f);
        ASSERT_NEAR(detail::ArcTangent2(y, x), std::atan2(y, x), 3e-7f) << y << ", " << x;
    }
}

// Goals built from a direction's half turn are those built from its angle.
TEST(AimingArithmetic, GoalsFromADirectionMatchGoalsFromItsAngle) {
    platform::Random random(13);
    const detail::TurnBetween pitchGoal =
        detail::Between(detail::Turn(37.0, 1), 0, detail::Turn(-12.0, 2));
    const detail::TurnBetween yawGoal =
        detail::Between({}, 1, detail::Product(detail::Turn(7.0, 0), detail::Turn(-12.0, 2)));
    for (int i = 0; i < 2000; ++i) {
        Vector3 p{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
        if (i % 10 == 0) p.x *= 1e-5f;  // nearly straight ahead or behind
        double c = 0.0, s = 0.0;
        ASSERT_TRUE(detail::ElevationGoalHalfTurn(p, c, s));
        const Quaternion fromPitch = detail::GoalAt(pitchGoal, c, s);
        const Quaternion byPitch =
            detail::GoalAt(pitchGoal, detail::ToLimitFrame(detail::LookPitch(p)) + 180.0f);
        ASSERT_TRUE(detail::YawGoalHalfTurn(p, c, s));
        const Quaternion fromYaw = detail::GoalAt(yawGoal, c, s);
        const Quaternion byYaw =
            detail::GoalAt(yawGoal, detail::ToLimitFrame(detail::LookYaw(p)) + 180.0f);
        for (int k = 0; k < 4; ++k) {
            ASSERT_NEAR(fromPitch[k], byPitch[k], 1e-6f) << p.ToString();
            ASSERT_NEAR(fromYaw[k], byYaw[k], 1e-6f) << p.ToString();
        }
    }
}

// Each step's turn, once normalised as a local rotation, is the runtime's
// interpolation; the up-axis arc is its from-to rotation.
TEST(AimingArithmetic, TurnsAndArcsMatchTheRuntimesForms) {
    platform::Random random(11);
    const auto expectSame = [](const Quaternion& a, const Quaternion& b, const char* what) {
        const Quaternion n = a.Normalized();
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(n[k], b[k], 2e-5f) << what << " " << a.ToString() << " " << b.ToString();
    };
    for (int i = 0; i < 2000; ++i) {
        const Quaternion a = Quaternion::Euler(
            random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
        // Near and far goals, some within the linear fall-back.
        const float spread = i % 3 == 0 ? 2.0f : 180.0f;
        const Quaternion b =
            Quaternion::Euler(random.Range(-spread, spread), random.Range(-spread, spread),
                              random.Range(-spread, spread)) *
            a;
        const float t = random.Range(-0.2f, 1.2f);
        const float degrees = random.Range(0.0f, 200.0f);
        expectSame(detail::TurnTowards(a, b, InterpolationType::LERP, t), Quaternion::Lerp(a, b, t),
                   "lerp");
        expectSame(detail::TurnTowards(a, b, InterpolationType::SLERP, t),
                   Quaternion::Slerp(a, b, t), "slerp");
        expectSame(detail::TurnTowards(a, b, InterpolationType::TOWARDS, degrees),
                   Quaternion::RotateTowards(a, b, degrees), "towards");
        const Vector3 d{random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f),
                        random.Range(-3.0f, 3.0f)};
        expectSame(detail::FromUpTo(d), Quaternion::FromToRotation(Vector3::Up(), d), "arc");
    }
    for (const Vector3 d : {Vector3{0.0f, -2.0f, 0.0f}, Vector3{0.0f, 2.0f, 0.0f}, Vector3{}})
        expectSame(detail::FromUpTo(d), Quaternion::FromToRotation(Vector3::Up(), d), "arc");
}

TEST(AimingArithmetic, PointsIntoAChainMatchTheMatrixInverse) {
    platform::World w;
    platform::Entity& a = w.CreateEntity("A");
    a.GetTransform().SetPosition({3.0f, -1.0f, 2.0f});
    a.GetTransform().SetLocalEulerAngles({10.0f, 70.0f, -20.0f});
    a.GetTransform().SetLocalScale({2.0f, 0.5f, 1.5f});
    platform::Entity& b = w.CreateEntity("B");
    b.GetTransform().SetParent(&a.GetTransform(), false);
    b.GetTransform().SetLocalPosition({0.0f, 1.0f, 4.0f});
    b.GetTransform().SetLocalEulerAngles({-30.0f, 15.0f, 5.0f});
    for (const Vector3 p : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{5.0f, 7.0f, -3.0f}}) {
        const Vector3 expected = b.GetTransform().PointToLocal(p);
        const Vector3 got = detail::InversePoint(b.GetTransform(), p);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

}  // namespace
}  // namespace turret::testing
