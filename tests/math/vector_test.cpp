/*
 * Pins down the numeric behaviour of Vector2, Vector3 and Vector4: the length limit for
 * normalising, the tolerance of ==, axis directions, angles, interpolation, projection and
 * indexing. Most expectations go through the vectors' own ==, which accepts tiny differences, so
 * the tests on the exact limits compare single components or plain bool results instead. The
 * boundary cases sit just on either side of a threshold, and a change to a constant in the vector
 * code shows up there first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {
namespace {

// Compares component by component with a chosen tolerance. EXPECT rather than ASSERT lets all
// three components report, each with both whole vectors in the message.
void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.y, expected.y, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.z, expected.z, tolerance) << got << " vs " << expected;
}

TEST(Vector, NormalisedIsZeroAtOrBelowLengthOneHundredThousandth) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // A length of exactly 0.00001 still counts as zero, while 0.0000101 is scaled up to a full
    // unit vector. The last row has length 5, hence 3 / 5 and 4 / 5.
    const Case cases[] = {
        {{0.00001f, 0.0f, 0.0f}, Vector3::Zero()},      {{0.0f, -0.00001f, 0.0f}, Vector3::Zero()},
        {{0.0f, 0.0000101f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {{0.0f, 0.0f, 0.0f}, Vector3::Zero()},
        {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.in.Normalized(), c.out, 1e-6f);
        // The in-place Normalize must agree with the copy that Normalized returns, at the limit as
        // well.
        Vector3 v = c.in;
        v.Normalize();
        ExpectNear(v, c.out, 1e-6f);
    }
    // The component is compared as a float because the vectors' == would also accept a tiny
    // leftover that is not quite 0.
    EXPECT_EQ(Vector2(0.00001f, 0.0f).Normalized().x, 0.0f);
    EXPECT_EQ(Vector2(0.0000101f, 0.0f).Normalized().x, 1.0f);
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 0.00001f).Normalized().w, 0.0f);
}

TEST(Vector, EqualityUsesAnAbsoluteSquaredDistanceThreshold) {
    struct Case {
        Vector3 a;
        Vector3 b;
        bool equal;
    };
    // The squared differences of the components are summed before the comparison. Two differences
    // of 0.000007 give 2 * 4.9e-11 = 9.8e-11, still equal; two of 0.000008 give 2 * 6.4e-11 =
    // 1.28e-10, no longer equal.
    const Case cases[] = {
        // 0.0000099^2 = 9.8e-11 is below 9.9999994e-11; 0.00001^2 is not.
        {{0.0f, 0.0f, 0.0f}, {0.0000099f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 0.0f}, {0.00001f, 0.0f, 0.0f}, false},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, true},
        // The threshold does not scale with the values.
        {{1000.0f, 0.0f, 0.0f}, {1000.0001f, 0.0f, 0.0f}, false},
        {{0.000007f, 0.000007f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
        {{0.000008f, 0.000008f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a << " vs " << c.b;
        // Dropping z does not change the answer because both vectors of each row share the same z.
        // A row that differs in z alone would need its own expectation for Vector2.
        EXPECT_EQ(Vector2(c.a) == Vector2(c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(Vector4(c.a) == Vector4(c.b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(Vector, AxesFollowTheLeftHandedConvention) {
    // The three products go round the cycle right, up, forward. Swapping the two operands of a
    // cross product flips its sign, so the argument order is part of the convention.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(-Vector3::Right(), Vector3::Left());
    EXPECT_EQ(-Vector3::Up(), Vector3::Down());
    EXPECT_EQ(-Vector2::Up(), Vector2::Down());
    EXPECT_EQ(-Vector2::Right(), Vector2::Left());
}

TEST(Vector, Angles) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
    };
    // Lengths do not matter, only directions: (-2, 0, 0) is still 180 degrees from +x. A zero
    // vector has no direction and gives 0 instead of NaN.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f},
        {{1.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 180.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
        {{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}, 0.0f},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 2e-3f) << c.from << " " << c.to;
    }
    // Turning forward to right is a positive turn about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()),
                    90.0f);
    // The same pair the other way round gives the opposite sign, which the unsigned Angle cannot
    // show.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()),
                    -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle({1.0f, 0.0f}, {-1.0f, 1.0f}), 135.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1.0f, 0.0f}, {0.0f, 1.0f}), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({0.0f, 1.0f}, {1.0f, 0.0f}), -90.0f);
}

TEST(Vector, InterpolationAndMovement) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(3.0f, 2.0f, -1.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(2.0f, 2.0f, 1.0f));
    // Lerp clamps the fraction to 0..1, so 2 gives the end and -1 the start. LerpUnclamped goes on
    // past the end: 1 + 2 * 2 = 5 for x and 3 + 2 * -4 = -5 for z.
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(5.0f, 2.0f, -5.0f));
    EXPECT_EQ(Vector2::Lerp({0.0f, 0.0f}, {2.0f, 4.0f}, 3.0f), Vector2(2.0f, 4.0f));

    const Vector3 origin = Vector3::Zero();
    const Vector3 target(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(Vector3::MoveTowards(origin, target, 3.0f), Vector3(3.0f, 0.0f, 0.0f));
    // A step longer than the way left lands on the target and does not overshoot it.
    EXPECT_EQ(Vector3::MoveTowards(origin, target, 20.0f), target);
    // A negative step moves away from the target. When start and target coincide there is no
    // direction to move in, so the point stays put.
    EXPECT_EQ(Vector3::MoveTowards(origin, target, -1.0f), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(target, target, -1.0f), target);
    EXPECT_EQ(Vector2::MoveTowards({0.0f, 0.0f}, {0.0f, 4.0f}, 1.0f), Vector2(0.0f, 1.0f));

    // The length is 5, so a limit of 2.5 halves each component. A vector already within the limit
    // comes back unchanged.
    EXPECT_EQ(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 2.5f), Vector3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 10.0f), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(Vector3::Distance(a, b), std::sqrt(20.0f));
}

TEST(Vector, ProjectionsAndComponentWiseOperations) {
    const Vector3 v(1.0f, 1.0f, 0.0f);
    // The axis need not have unit length: the dot product 2 divided by the squared length 4 gives
    // 0.5, times (0, 2, 0) is (0, 1, 0).
    EXPECT_EQ(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), Vector3(0.0f, 1.0f, 0.0f));
    // A zero axis would mean dividing by 0; the result is the zero vector.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::Up()), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector2::Reflect({1.0f, -1.0f}, Vector2::Up()), Vector2(1.0f, 1.0f));
    EXPECT_EQ(Vector3::Scale({1.0f, 2.0f, 3.0f}, {2.0f, 0.5f, -1.0f}), Vector3(2.0f, 1.0f, -3.0f));
    EXPECT_EQ(Vector3::Min({1.0f, 5.0f, -3.0f}, {2.0f, 0.0f, -4.0f}), Vector3(1.0f, 0.0f, -4.0f));
    EXPECT_EQ(Vector3::Max({1.0f, 5.0f, -3.0f}, {2.0f, 0.0f, -4.0f}), Vector3(2.0f, 5.0f, -3.0f));
    EXPECT_EQ(Vector2::Perpendicular({1.0f, 0.0f}), Vector2(0.0f, 1.0f));

    Vector3 w(1.0f, 2.0f, 3.0f);
    w += Vector3::One();
    w *= 2.0f;
    w -= Vector3(0.0f, 0.0f, 8.0f);
    w /= 4.0f;
    // Step by step: (2, 3, 4), then (4, 6, 8), then (4, 6, 0), and a quarter of that.
    EXPECT_EQ(w, Vector3(1.0f, 1.5f, 0.0f));
    EXPECT_EQ(2.0f * Vector3::One() / 4.0f, Vector3(0.5f, 0.5f, 0.5f));
}

TEST(Vector, ConversionsAndIndexing) {
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f), 5.0f), Vector3(1.0f, 2.0f, 5.0f));
    EXPECT_EQ(Vector2(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector4(Vector3(1.0f, 2.0f, 3.0f), 1.0f).XYZ(), Vector3(1.0f, 2.0f, 3.0f));

    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 7.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 10.0f);
    // The cast discards the value, as only the exception matters here. An index equal to the
    // number of components is already out of range, and so is a negative one.
    EXPECT_THROW(static_cast<void>(v[3]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(v[-1]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(Vector2()[2]), std::out_of_range);
    EXPECT_THROW(static_cast<void>(Vector4()[4]), std::out_of_range);
    EXPECT_EQ(Vector3(1.0f, 0.5f, -2.0f).ToString(), "(1, 0.5, -2)");
}

}  // namespace
}  // namespace platform
