/*
 * Pins down the rotation conventions of Quaternion and its behaviour at the awkward inputs: gimbal
 * lock, zero or tiny vectors, opposite directions and the sign ambiguity of q and -q. Most tests
 * run a table of cases through one operation and check the result by rotating vectors, by reading
 * Euler angles back, or by comparing components up to sign. ExpectSameRotation is the strict
 * comparison; operator== and Angle are coarser, since both treat a dot product above 0.999999 as
 * equal. Angles are in degrees throughout.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.y, expected.y, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.z, expected.z, tolerance) << got << " vs " << expected;
}

// Same rotation (q or -q) by components: a dot-product test cannot resolve
// angles below about 0.05 degrees in single precision.
void ExpectSameRotation(const Quaternion& got, const Quaternion& expected,
                        float tolerance = 2e-5f) {
    // The two flags are tracked separately so that one sign has to fit all four components. With
    // (s, 0, 0, s) against (-s, 0, 0, s), x rules out the same sign and w the opposite one, so the
    // pair is rejected. A NaN component clears both flags.
    bool same = true;
    bool opposite = true;
    for (int i = 0; i < 4; ++i) {
        same = same && std::abs(got[i] - expected[i]) < tolerance;
        opposite = opposite && std::abs(got[i] + expected[i]) < tolerance;
    }
    EXPECT_TRUE(same || opposite) << got << " vs " << expected;
}

void ExpectUnit(const Quaternion& q) {
    // This is the squared length, so an error in the length itself shows up about doubled.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f) << q;
}

TEST(Quaternion, RotatesInTheLeftHandedYUpSpace) {
    struct Case {
        const char* what;
        Quaternion q;
        Vector3 in;
        Vector3 out;
    };
    // Sine and cosine of 30 degrees, the expected components of a forward vector turned by that
    // angle.
    const float s30 = 0.5f;
    const float c30 = std::sqrt(3.0f) / 2.0f;
    // The two-angle cases tell the orders apart. For pitch 90 with yaw 90, pitch first sends
    // forward to down, and the yaw about the vertical axis leaves it there; yaw first would have
    // ended at right. For roll 90 with yaw 90, up rolls to left and then yaws to forward.
    const Case cases[] = {
        {"90 about y turns forward to right", Quaternion::AngleAxis(90.0f, Vector3::Up()),
         Vector3::Forward(), Vector3::Right()},
        {"yaw 90", Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::Forward(), Vector3::Right()},
        {"yaw 30", Quaternion::Euler(0.0f, 30.0f, 0.0f), Vector3::Forward(), {s30, 0.0f, c30}},
        {"positive pitch tilts forward down", Quaternion::Euler(90.0f, 0.0f, 0.0f),
         Vector3::Forward(), Vector3::Down()},
        {"pitch 30", Quaternion::Euler(30.0f, 0.0f, 0.0f), Vector3::Forward(), {0.0f, -s30, c30}},
        {"roll 90 turns right to up", Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::Right(),
         Vector3::Up()},
        // Order: z first, then x, then y, about fixed axes.
        {"pitch before yaw", Quaternion::Euler(90.0f, 90.0f, 0.0f), Vector3::Forward(),
         Vector3::Down()},
        {"roll before yaw", Quaternion::Euler(0.0f, 90.0f, 90.0f), Vector3::Up(),
         Vector3::Forward()},
        {"roll before pitch", Quaternion::Euler(90.0f, 0.0f, 90.0f), Vector3::Up(),
         Vector3::Left()},
        {"identity", Quaternion::Identity(), {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases)
        ExpectNear(c.q * c.in, c.out, 1e-6f);
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    const Vector3 angles[] = {
        {10.0f, 20.0f, 30.0f}, {-75.0f, 200.0f, 45.0f}, {300.0f, -40.0f, 170.0f}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so this product rolls, then pitches, then yaws about
        // the fixed axes.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        ExpectSameRotation(Quaternion::Euler(e), composed);
        ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), composed);
    }
}

TEST(Quaternion, EulerAnglesReadBack) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Read-back pitch lies in [0, 90] or [270, 360), which makes the answer unique away from the
    // poles. Worked values: 725 - 2 * 360 = 5 and -370 + 2 * 360 = 350. In the locked cases 30 -
    // 45 = -15 reads as 345 at pitch 90, and 30 + 45 = 75 at pitch 270, with the roll reported as
    // 0.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{45.0f, 135.0f, 300.0f}, {45.0f, 135.0f, 300.0f}},
        {{350.0f, 10.0f, 5.0f}, {350.0f, 10.0f, 5.0f}},
        {{80.0f, 200.0f, 100.0f}, {80.0f, 200.0f, 100.0f}},
        {{280.0f, 45.0f, 60.0f}, {280.0f, 45.0f, 60.0f}},
        {{89.9f, 30.0f, 45.0f}, {89.9f, 30.0f, 45.0f}},
        // Negative and large inputs come back in [0, 360).
        {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
        {{0.0f, 360.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 725.0f, -370.0f}, {0.0f, 5.0f, 350.0f}},
        // Pitch beyond the vertical reads as the equivalent triple.
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
        // Gimbal lock: the roll folds into the yaw (y - z at 90, y + z at 270).
        {{90.0f, 30.0f, 45.0f}, {90.0f, 345.0f, 0.0f}},
        {{270.0f, 30.0f, 45.0f}, {270.0f, 75.0f, 0.0f}},
        {{-90.0f, 10.0f, 0.0f}, {270.0f, 10.0f, 0.0f}},
        {{90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 back = q.EulerAngles();
        // The tolerance here is in degrees, unlike the component tolerance of the rotation check
        // that follows.
        ExpectNear(back, c.out, 2e-3f);
        // Whatever the triple, it builds the same rotation again.
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
}

TEST(Quaternion, EulerAnglesStayInsideZeroTo360) {
    // Angles that land a hair below 0 must not round up to 360, and no -0.
    const float values[] = {0.0f,   -0.0f,   -0.00001f, -0.0001f, 359.99999f,
                            360.0f, -360.0f, 720.0f,    1e-6f};
    // Floats near 360 are about 0.00003 apart, so -0.00001 + 360 rounds to exactly 360, while
    // -0.0001 + 360 stays below it. Each value is tried on every axis alone and then on all three
    // together.
    for (const float a : values) {
        for (const Vector3& e : {Vector3(a, 0.0f, 0.0f), Vector3(0.0f, a, 0.0f),
                                 Vector3(0.0f, 0.0f, a), Vector3(a, a, a)}) {
            const Vector3 back = Quaternion::Euler(e).EulerAngles();
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(back[i], 0.0f) << e << " -> " << back;
                EXPECT_LT(back[i], 360.0f) << e << " -> " << back;
                // Needed besides the lower bound, because -0.0f >= 0.0f is true and a negative
                // zero would pass that check.
                EXPECT_FALSE(std::signbit(back[i])) << e << " -> " << back;
            }
        }
    }
    // A zero quaternion has no direction to normalise, so it reads as no rotation instead of
    // producing NaN.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).EulerAngles(), Vector3::Zero());
    // Non-unit quaternions read as their normalised rotation.
    ExpectNear(Quaternion(0.0f, 2.0f, 0.0f, 2.0f).EulerAngles(), {0.0f, 90.0f, 0.0f}, 1e-4f);
}

TEST(Quaternion, EulerReadBackRebuildsTheRotationEverywhere) {
    // A grid over all three angles plus the band around gimbal lock. Inside
    // the lock band (pitch within ~0.008 degrees of 90 or 270) folding the
    // roll into the yaw costs up to about 0.016 degrees.
    const auto check = [](const Vector3& e) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // A failing ASSERT returns from the lambda alone: the rotation check for this triple
            // is skipped, and the loops go on with the next one.
            ASSERT_GE(back[i], 0.0f) << e << " -> " << back;
            ASSERT_LT(back[i], 360.0f) << e << " -> " << back;
        }
        // An error of 0.016 degrees is 2.8e-4 radians. Components depend on the half angle, so
        // they may be off by about 1.4e-4, which this tolerance just admits.
        ExpectSameRotation(Quaternion::Euler(back), q, 1.5e-4f);
    };
    // The steps do not divide 90, so the samples fall mostly on uneven angles. The grid holds
    // about 21,600 triples, with yaw and roll running past a full turn.
    for (float x = -180.0f; x <= 180.0f; x += 14.3f) {
        for (float y = -180.0f; y <= 540.0f; y += 23.1f) {
            for (float z = -360.0f; z <= 360.0f; z += 27.7f)
                check({x, y, z});
        }
    }
    // The step is much smaller than the lock band, so roughly a dozen samples fall inside it at
    // either pole and the rest cover both of its edges.
    for (float dx = -0.1f; dx <= 0.1f; dx += 0.0013f) {
        for (const float pitch : {90.0f, 270.0f}) {
            check({pitch + dx, 35.0f, 110.0f});
            check({pitch + dx, 300.0f, 0.0f});
        }
    }
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 euler;
    };
    // A forward of (0, -1, 1) points 45 degrees down, which is pitch 45; its mirror image upwards
    // is -45, read back as 315. With up set to right, the local up axis has to turn clockwise by
    // 90, hence roll 270.
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, Vector3::Up(), {0.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, Vector3::Up(), {0.0f, 90.0f, 0.0f}},
        {{0.0f, 0.0f, -1.0f}, Vector3::Up(), {0.0f, 180.0f, 0.0f}},
        {{-1.0f, 0.0f, 0.0f}, Vector3::Up(), {0.0f, 270.0f, 0.0f}},
        {{0.0f, -1.0f, 1.0f}, Vector3::Up(), {45.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 1.0f}, Vector3::Up(), {315.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 1.0f}, {0.0f, 3.0f, 0.0f}, {0.0f, 45.0f, 0.0f}},
        // Up need not be perpendicular to forward.
        {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 1.0f}, Vector3::Right(), {0.0f, 0.0f, 270.0f}},
        // Forward parallel to up: the shortest turn from (0, 0, 1).
        {{0.0f, 5.0f, 0.0f}, Vector3::Up(), {270.0f, 0.0f, 0.0f}},
        {{0.0f, -1.0f, 0.0f}, Vector3::Up(), {90.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectUnit(q);
        // The input forward may have any length, so the rotated unit axis is compared with its
        // direction alone.
        ExpectNear(q * Vector3::Forward(), c.forward.Normalized(), 1e-6f);
        ExpectNear(q.EulerAngles(), c.euler, 2e-3f);
    }
    // Zero forward gives the identity; so does a forward at the threshold.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // A nonzero but very short forward counts as having no direction. EXPECT_EQ on quaternions
    // uses operator==, which accepts anything within about 0.16 degrees.
    EXPECT_EQ(Quaternion::LookRotation({0.0f, 0.0f, 0.00001f}), Quaternion::Identity());
}

TEST(Quaternion, LookRotationWithoutAUsableUpIsStillARotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Here up is parallel to forward, opposite to it, or zero, so the roll about forward is not
    // determined. The checks therefore ask for a proper frame around the right forward and leave
    // the roll open.
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, Vector3::Up()},         {{0.0f, -2.0f, 0.0f}, Vector3::Up()},
        {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},    {{0.0f, 0.0f, -1.0f}, Vector3::Forward()},
        {{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}}, {{1.0f, 2.0f, 3.0f}, Vector3::Zero()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectUnit(q);
        const Vector3 f = q * Vector3::Forward();
        const Vector3 r = q * Vector3::Right();
        const Vector3 u = q * Vector3::Up();
        ExpectNear(f, c.forward.Normalized(), 1e-6f);
        EXPECT_NEAR(Vector3::Dot(f, r), 0.0f, 1e-6f);
        // Right cross up gives forward in this space. Together with the dot product above, this
        // shows that the axes are perpendicular and not mirrored.
        ExpectNear(Vector3::Cross(r, u), f, 1e-6f);
    }
}

TEST(Quaternion, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Parallel inputs need no turn, whatever their lengths. For opposite ones every perpendicular
    // axis gives a valid half turn, so the checks accept whichever axis is picked.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Forward(), Vector3::Right()},
        {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}},
        {{0.0f, 2.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
        // Opposite directions: a half turn.
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},
        {{1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}},
        {{1.0f, 0.0001f, 0.0f}, {-1.0f, -0.0001f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectUnit(q);
        ExpectNear(q * c.from.Normalized(), c.to.Normalized(), 1e-6f);
        // Mapping one direction onto the other leaves a free twist about the target. Requiring the
        // rotation angle to equal the angle between the vectors rules that twist out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to),
                    2e-3f)
            << c.from << " -> " << c.to;
    }
    // A zero vector has no direction and so defines no arc; the result is the identity on either
    // side.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, AngleAxis) {
    // The axis is normalised first, so its length must not affect the angle.
    ExpectSameRotation(Quaternion::AngleAxis(90.0f, {0.0f, 2.0f, 0.0f}),
                       Quaternion::AngleAxis(90.0f, Vector3::Up()));
    const Quaternion half = Quaternion::AngleAxis(180.0f, Vector3::Right());
    // The components use the half angle: sin(90) = 1 lands on x and cos(90) = 0 on w.
    EXPECT_NEAR(half.x, 1.0f, 1e-7f);
    EXPECT_NEAR(half.w, 0.0f, 1e-7f);
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, {0.00001f, 0.0f, 0.0f}), Quaternion::Identity());

    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(70.0f, {1.0f, 2.0f, 3.0f}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-4f);
    ExpectNear(axis, Vector3(1.0f, 2.0f, 3.0f).Normalized(), 1e-6f);
    // The angle comes back positive, so a turn of -70 about up reads as 70 about down, which is
    // the same rotation.
    Quaternion::AngleAxis(-70.0f, Vector3::Up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-4f);
    ExpectNear(axis, Vector3::Down(), 1e-6f);
    // The identity has no axis of its own; the caller still gets a unit vector, right, with angle
    // 0.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, AngleBetweenRotations) {
    const Quaternion id = Quaternion::Identity();
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(90.0f, Vector3::Up())), 90.0f, 1e-3f);
    // The difference is taken across zero: 350 to 10 is 20 degrees, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0.0f, 350.0f, 0.0f),
                                  Quaternion::Euler(0.0f, 10.0f, 0.0f)),
                20.0f, 1e-3f);
    // q and -q are the same rotation.
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);

    // The 0.999999 threshold on min(|dot|, 1), on both sides of it.
    struct Case {
        float w;
        bool zero;
    };
    // In angles, a dot of 0.9999991 is about 0.154 degrees and is flattened to 0, whereas
    // 0.9999989 is about 0.170 and is reported. The negative entry shows that the sign of the dot
    // is dropped before the test.
    const Case cases[] = {
        {0.9999991f, true}, {0.999999f, false}, {0.9999989f, false}, {-0.9999991f, true}};
    for (const Case& c : cases) {
        // Choosing y to complete the unit length makes the dot with the identity exactly w, so the
        // table steers the threshold directly.
        const Quaternion near(0.0f, std::sqrt(1.0f - c.w * c.w), 0.0f, c.w);
        const float angle = Quaternion::Angle(id, near);
        if (c.zero) {
            EXPECT_EQ(angle, 0.0f) << c.w;
        } else {
            EXPECT_GT(angle, 0.15f) << c.w;
            EXPECT_LT(angle, 0.2f) << c.w;
        }
    }
}

TEST(Quaternion, EqualityIsDotAboveTheThreshold) {
    const Quaternion id = Quaternion::Identity();
    EXPECT_TRUE(id ==
                Quaternion(0.0f, std::sqrt(1.0f - 0.9999991f * 0.9999991f), 0.0f, 0.9999991f));
    EXPECT_FALSE(id ==
                 Quaternion(0.0f, std::sqrt(1.0f - 0.9999989f * 0.9999989f), 0.0f, 0.9999989f));
    // Equality uses the signed dot, here -1, so q and -q compare unequal although Angle puts them
    // 0 degrees apart.
    EXPECT_TRUE(id != Quaternion(0.0f, 0.0f, 0.0f, -1.0f));
}

TEST(Quaternion, LinearAndSphericalInterpolation) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::Up());
    // Same rotation as b, but its dot with a is negative. Without a sign flip the interpolation
    // would go the long way round.
    const Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    struct Case {
        const char* what;
        Quaternion got;
        float yaw;
    };
    // The yaw of a spherical result is t times 90: a t of 1.5 gives 135 unclamped, and 90 once t
    // is clamped to 1.
    const Case cases[] = {
        {"slerp midway", Quaternion::Slerp(a, b, 0.5f), 45.0f},
        {"slerp quarter", Quaternion::Slerp(a, b, 0.25f), 22.5f},
        {"slerp takes the short way to -b", Quaternion::Slerp(a, minusB, 0.25f), 22.5f},
        {"slerp clamps above 1", Quaternion::Slerp(a, b, 1.5f), 90.0f},
        {"slerp clamps below 0", Quaternion::Slerp(a, b, -1.0f), 0.0f},
        {"slerp unclamped extrapolates", Quaternion::SlerpUnclamped(a, b, 1.5f), 135.0f},
        {"slerp unclamped backwards", Quaternion::SlerpUnclamped(a, b, -0.5f), -45.0f},
        {"lerp midway", Quaternion::Lerp(a, b, 0.5f), 45.0f},
        // Normalised linear is not uniform in angle: a quarter of the way is
        // 2 * atan(0.25 * s / (0.75 + 0.25 * s)) with s = sqrt(1/2), about
        // 21.6 degrees, not 22.5.
        {"lerp quarter", Quaternion::Lerp(a, b, 0.25f), 21.598161f},
        {"lerp takes the short way to -b", Quaternion::Lerp(a, minusB, 0.25f), 21.598161f},
        {"lerp clamps above 1", Quaternion::Lerp(a, b, 2.0f), 90.0f},
        // 2 * a - b: 2 * atan2(-s, 2 - s).
        {"lerp unclamped", Quaternion::LerpUnclamped(a, b, -1.0f), -57.3501f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectUnit(c.got);
        ExpectSameRotation(c.got, Quaternion::AngleAxis(c.yaw, Vector3::Up()));
    }

    // Nearly equal rotations take the linear fallback; at this size it agrees
    // with the spherical result.
    const Quaternion close = Quaternion::AngleAxis(2.0f, Vector3::Up());
    const Quaternion quarter = Quaternion::Slerp(a, close, 0.25f);
    ExpectUnit(quarter);
    ExpectSameRotation(quarter, Quaternion::AngleAxis(0.5f, Vector3::Up()), 1e-6f);
    // Equal inputs have no angle between them, and the spherical weights would divide by sin(0);
    // the linear fallback keeps the result finite.
    ExpectSameRotation(Quaternion::Slerp(a, a, 0.3f), a, 1e-7f);
}

TEST(Quaternion, RotateTowardsNeverOvershoots) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::Up());
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 30.0f),
                       Quaternion::AngleAxis(30.0f, Vector3::Up()));
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 90.0f), to);
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 500.0f), to);
    // A negative step moves away from the goal, here to 10 degrees on the far side of the start.
    ExpectSameRotation(Quaternion::RotateTowards(from, to, -10.0f),
                       Quaternion::AngleAxis(-10.0f, Vector3::Up()));
    // Within the equality threshold the goal itself is returned.
    const Quaternion nearly = Quaternion::AngleAxis(0.1f, Vector3::Up());
    // The start is 0.1 degrees off, a dot of about 0.9999996, so the goal is returned even for a
    // step of zero. The components are compared one by one because operator== would accept the
    // unmoved start as well.
    const Quaternion reached = Quaternion::RotateTowards(nearly, from, 0.0f);
    EXPECT_EQ(reached.w, from.w);
    EXPECT_EQ(reached.y, from.y);
}

TEST(Quaternion, ProductInverseAndNormalisation) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::Euler(-40.0f, 5.0f, 70.0f);
    const Vector3 v(1.0f, -2.0f, 0.5f);
    // The right factor acts first, so rotating by a product equals applying b and then a.
    ExpectNear((a * b) * v, a * (b * v));
    ExpectSameRotation(a * Quaternion::Inverse(a), Quaternion::Identity());
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)), Quaternion::Identity());
    // The exact inverse of a non-unit quaternion.
    const Quaternion scaled(0.0f, 0.0f, 0.0f, 2.0f);
    // The inverse divides the conjugate by the squared length, 2 / 4 = 0.5. The bare conjugate
    // would leave w at 2.
    EXPECT_EQ(Quaternion::Inverse(scaled).w, 0.5f);

    ExpectSameRotation(Quaternion(0.0f, 3.0f, 0.0f, 3.0f).Normalized(),
                       Quaternion::AngleAxis(90.0f, Vector3::Up()));
    // Too short to normalise reliably, so the identity is returned instead of scaling up a tiny
    // value.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.00001f).Normalized(), Quaternion::Identity());
}

}  // namespace
}  // namespace platform
