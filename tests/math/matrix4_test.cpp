/*
 * Exercises 4x4 matrices through element access, TRS composition, inversion, projection and
 * look-at, comparing results with known numbers or with the same transform built from Vector3 and
 * Quaternion operations. The tests share no state: each builds its own matrices and sends rounded
 * results through one of the two ExpectNear overloads, with a tolerance chosen per check.
 * EXPECT_EQ is kept for stored elements and for results such as a zero determinant. Angles are in
 * degrees, and matrices multiply column vectors, so the rightmost factor of a product acts first.
 */
#include "platform/math/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.y, expected.y, tolerance) << got << " vs " << expected;
    EXPECT_NEAR(got.z, expected.z, tolerance) << got << " vs " << expected;
}

// The flat index runs down the columns, so a reported element i sits at row i % 4, column i / 4;
// element 12 is row 0, column 3.
void ExpectNear(const Matrix4& got, const Matrix4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(got.m[i], expected.m[i], tolerance) << "element " << i << "\n"
                                                        << got << "\nvs\n"
                                                        << expected;
    }
}

TEST(Matrix4, StorageIsColumnMajorWithRowColumnAccess) {
    const Matrix4 t = Matrix4::Translate({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t(3, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.GetRow(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Matrix4().IsIdentity());
    EXPECT_FALSE(t.IsIdentity());

    Matrix4 m = Matrix4::Zero();
    m.SetRow(1, {1.0f, 2.0f, 3.0f, 4.0f});
    // Written after the row, so the shared element (1, 2) changes from 3 to 6.
    m.SetColumn(2, {5.0f, 6.0f, 7.0f, 8.0f});
    EXPECT_EQ(m(1, 0), 1.0f);
    EXPECT_EQ(m(1, 2), 6.0f);
    EXPECT_EQ(m.m[2 * 4 + 3], 8.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.Transpose().GetColumn(i), m.GetRow(i));
    EXPECT_THROW(static_cast<void>(m(4, 0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(m.GetColumn(-1)), std::out_of_range);
}

TEST(Matrix4, TrsComposesTranslationRotationScaleAndInvertsBack) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{-5.0f, 0.5f, 10.0f}, {30.0f, 45.0f, 60.0f}, {2.0f, 3.0f, 0.5f}},
        {{100.0f, -20.0f, 7.0f}, {300.0f, 10.0f, 200.0f}, {0.1f, 0.1f, 4.0f}},
    };
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.5f}, {10.0f, 3.0f, -4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString() + " " + c.euler.ToString() + " " + c.scale.ToString());
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4 m = Matrix4::TRS(c.position, q, c.scale);
        // Scale acts first, then rotation, then translation. In the second case the point (1, -2,
        // 0.5) turns by yaw 90 into (0.5, -2, -1) and is then moved to (1.5, 0, 2).
        ExpectNear(m, Matrix4::Translate(c.position) * Matrix4::Rotate(q) * Matrix4::Scale(c.scale),
                   1e-5f);
        ExpectNear(m.Inverse() * m, Matrix4::Identity(), 1e-5f);
        for (const Vector3& p : points) {
            const Vector3 world = m.MultiplyPoint3x4(p);
            ExpectNear(world, c.position + q * Vector3::Scale(c.scale, p), 1e-4f);
            ExpectNear(m.MultiplyPoint(p), world, 1e-4f);
            ExpectNear(m.Inverse().MultiplyPoint3x4(world), p, 1e-4f);
            // A vector is a direction, so the translation must not show up in the result.
            ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f);
        }
        // Angle ignores the sign of a quaternion, so it does not matter whether Rotation() yields
        // q or -q.
        EXPECT_LT(Quaternion::Angle(m.Rotation(), q), 0.05f);
        ExpectNear(m.LossyScale(), c.scale, 1e-5f);
    }
}

TEST(Matrix4, DeterminantAndSingularInverse) {
    EXPECT_FLOAT_EQ(Matrix4::Scale({2.0f, 3.0f, 4.0f}).Determinant(), 24.0f);
    EXPECT_FLOAT_EQ(Matrix4::Rotate(Quaternion::Euler(10.0f, 20.0f, 30.0f)).Determinant(), 1.0f);
    // Scaling y by zero loses that axis for good. The inverse is then reported as the zero matrix,
    // so a caller can detect it without an exception.
    const Matrix4 flat = Matrix4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_EQ(flat.Inverse(), Matrix4::Zero());
    // The scales are powers of two, whose reciprocals are exact in binary, which is why a
    // tolerance of zero holds.
    ExpectNear(Matrix4::Scale({2.0f, 4.0f, 8.0f}).Inverse(), Matrix4::Scale({0.5f, 0.25f, 0.125f}),
               0.0f);
}

TEST(Matrix4, ProjectionsMapTheViewVolumeOntoTheUnitCube) {
    const float nearPlane = 0.5f;
    const float farPlane = 100.0f;
    const float aspect = 2.0f;
    const Matrix4 p = Matrix4::Perspective(60.0f, aspect, nearPlane, farPlane);
    // Half of the 60 degree vertical field of view, about 0.577. The top edge is therefore at y =
    // 0.289 on the near plane, and the right edge at x = 115.5 on the far plane.
    const float halfHeight = std::tan(30.0f * math::DEG2RAD);
    struct Case {
        Vector3 view;
        Vector3 clip;
    };
    // The view looks along negative z, and depth maps from -1 at the near plane to 1 at the far
    // plane.
    const Case cases[] = {
        {{0.0f, 0.0f, -nearPlane}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, -farPlane}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, nearPlane * halfHeight, -nearPlane}, {0.0f, 1.0f, -1.0f}},
        {{farPlane * halfHeight * aspect, 0.0f, -farPlane}, {1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
        ExpectNear(p.MultiplyPoint(c.view), c.clip, 1e-5f);

    const Matrix4 o = Matrix4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 1.0f, 11.0f);
    ExpectNear(o.MultiplyPoint({-4.0f, -2.0f, -1.0f}), {-1.0f, -1.0f, -1.0f}, 1e-6f);
    ExpectNear(o.MultiplyPoint({4.0f, 2.0f, -11.0f}), {1.0f, 1.0f, 1.0f}, 1e-6f);
    // Orthographic depth is linear, so the midpoint of 1 and 11 maps to 0.
    ExpectNear(o.MultiplyPoint({0.0f, 0.0f, -6.0f}), {0.0f, 0.0f, 0.0f}, 1e-6f);
}

TEST(Matrix4, LookAtFacesTheTarget) {
    const Vector3 from(1.0f, 2.0f, 3.0f);
    const Matrix4 m = Matrix4::LookAt(from, {1.0f, 2.0f, 13.0f}, Vector3::Up());
    // The target is ten units ahead, but the matrix carries no scale: local forward lands one unit
    // away, at (1, 2, 4).
    ExpectNear(m.MultiplyPoint3x4(Vector3::Forward()), from + Vector3::Forward(), 1e-6f);
    const Matrix4 side = Matrix4::LookAt(Vector3::Zero(), {5.0f, 0.0f, 0.0f}, Vector3::Up());
    ExpectNear(side.MultiplyVector(Vector3::Forward()), Vector3::Right(), 1e-6f);
}

}  // namespace
}  // namespace platform
