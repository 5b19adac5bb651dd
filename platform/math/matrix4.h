#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {

// A 4x4 single-precision matrix acting on column vectors (v' = M * v), stored
// column by column: element (row, col) is m[col * 4 + row]. A transform's
// world matrix is parent * Translate(p) * Rotate(q) * Scale(s).
struct Matrix4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // The identity.
    constexpr Matrix4() = default;
    // From four columns.
    constexpr Matrix4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
            c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4 Identity() { return {}; }
    static constexpr Matrix4 Zero() {
        return {Vector4::Zero(), Vector4::Zero(), Vector4::Zero(), Vector4::Zero()};
    }

    // Element (row, col), both 0 to 3; out-of-range indices throw std::out_of_range.
    float& operator()(int row, int col);
    float operator()(int row, int col) const;

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);
    // The translation part (column 3).
    Vector3 GetPosition() const { return GetColumn(3).XYZ(); }

    static Matrix4 Translate(const Vector3& offset);
    static Matrix4 Rotate(const Quaternion& q);
    static Matrix4 Scale(const Vector3& scale);
    // Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // TRS(from, LookRotation(to - from, up), One): an object at from facing to.
    static Matrix4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    // Projections into clip space with x, y, z in [-1, 1] (the classic GL
    // form): the camera looks down its -z axis, so a camera's world-to-camera
    // matrix is Scale(1, 1, -1) * inverse(camera TRS) in this left-handed world.
    static Matrix4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // (x, y, z, 1) transformed, divided by the resulting w (a projective
    // point; w = 0 gives non-finite components).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: the bottom row is taken as (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // The upper 3x3 part only (a direction: no translation).
    Vector3 MultiplyVector(const Vector3& vector) const;

    float Determinant() const;
    // The inverse; the zero matrix when there is none (determinant 0 or not finite).
    Matrix4 Inverse() const;
    Matrix4 Transpose() const;
    bool IsIdentity() const;

    // The rotation of a TRS matrix: LookRotation(column 2, column 1), which
    // ignores positive scale. Column lengths give LossyScale.
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    // Rows as FloatToText shows them, separated by newlines.
    std::string ToString() const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Vector4 operator*(const Matrix4& a, const Vector4& v);
// Approximate: every column equal by the Vector4 rule.
bool operator==(const Matrix4& a, const Matrix4& b);
inline bool operator!=(const Matrix4& a, const Matrix4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Matrix4& matrix);

}  // namespace platform
