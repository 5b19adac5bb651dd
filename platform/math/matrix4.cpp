/*
 * Builds, combines, inverts and takes apart 4x4 transforms. Access by (row, col) goes through
 * CheckedIndex, which maps the pair to column storage, and the row, column, product and projection
 * code rests on it. The builders start from an identity or zero matrix and fill in what differs;
 * Rotation and LossyScale later read back from the columns what TRS wrote there. Determinant and
 * Inverse go through glm in double precision and narrow the result to float. A bad index throws,
 * while a failed inversion is reported as the zero matrix.
 */
#include "platform/math/matrix4.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "platform/math/detail/glm_convert.h"

namespace platform {

namespace {

int CheckedIndex(int row, int col) {
    if (row < 0 || row > 3 || col < 0 || col > 3) {
        throw std::out_of_range("Matrix4 index out of range");
    }
    // Columns are contiguous, so row 1 of column 3 is element 13.
    return col * 4 + row;
}

void CheckLine(int index) {
    if (index < 0 || index > 3) throw std::out_of_range("Matrix4 row or column out of range");
}

}  // namespace

float& Matrix4::operator()(int row, int col) {
    return m[static_cast<unsigned>(CheckedIndex(row, col))];
}

float Matrix4::operator()(int row, int col) const {
    return m[static_cast<unsigned>(CheckedIndex(row, col))];
}

Vector4 Matrix4::GetColumn(int index) const {
    CheckLine(index);
    const Matrix4& a = *this;
    return {a(0, index), a(1, index), a(2, index), a(3, index)};
}

void Matrix4::SetColumn(int index, const Vector4& column) {
    CheckLine(index);
    for (int row = 0; row < 4; ++row)
        (*this)(row, index) = column[row];
}

Vector4 Matrix4::GetRow(int index) const {
    CheckLine(index);
    const Matrix4& a = *this;
    return {a(index, 0), a(index, 1), a(index, 2), a(index, 3)};
}

void Matrix4::SetRow(int index, const Vector4& row) {
    CheckLine(index);
    for (int col = 0; col < 4; ++col)
        (*this)(index, col) = row[col];
}

Matrix4 Matrix4::Translate(const Vector3& offset) {
    Matrix4 out;
    out.SetColumn(3, Vector4(offset, 1.0f));
    return out;
}

Matrix4 Matrix4::Rotate(const Quaternion& q) {
    // The columns are the rotated axes, so that Rotate(q) applied to a direction
    // gives what q * direction gives.
    Matrix4 out = Identity();
    out.SetColumn(0, Vector4(q * Vector3(1.0f, 0.0f, 0.0f), 0.0f));
    out.SetColumn(1, Vector4(q * Vector3(0.0f, 1.0f, 0.0f), 0.0f));
    out.SetColumn(2, Vector4(q * Vector3(0.0f, 0.0f, 1.0f), 0.0f));
    return out;
}

Matrix4 Matrix4::Scale(const Vector3& scale) {
    Matrix4 out;
    out(0, 0) = scale.x;
    out(1, 1) = scale.y;
    out(2, 2) = scale.z;
    return out;
}

Matrix4 Matrix4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 out = Rotate(rotation);
    // Scaling whole columns equals multiplying by Scale(scale) on the right, so the scale acts
    // along the object's own axes before the rotation: (2, 1, 1) doubles column 0 only. The bottom
    // row stays untouched.
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row)
            out(row, col) *= scale[col];
    }
    out.SetColumn(3, Vector4(position, 1.0f));
    return out;
}

Matrix4 Matrix4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float focal = 1.0f / std::tan(fovDegrees * math::DEG2RAD * 0.5f);
    const float depth = zNear - zFar;
    Matrix4 out = Zero();
    out(0, 0) = focal / aspect;
    out(1, 1) = focal;
    // With zNear 1 and zFar 3, depth is -2 and this row becomes (0, 0, -2, -3). A point at z = -1
    // gets clip z -1 and w 1, giving -1; one at z = -3 gets 3 and w 3, giving 1. The -1 in the
    // bottom row supplies that w.
    out(2, 2) = (zFar + zNear) / depth;
    out(2, 3) = 2.0f * zFar * zNear / depth;
    out(3, 2) = -1.0f;
    return out;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4 out;
    // Each axis is a scale plus an offset: left 0 and right 10 give 0.2 and -1, so x = 0 maps to
    // -1 and x = 10 to 1. The bottom row stays (0, 0, 0, 1), so w is unchanged.
    out(0, 0) = 2.0f / (right - left);
    out(1, 1) = 2.0f / (top - bottom);
    out(2, 2) = -2.0f / (zFar - zNear);
    out(0, 3) = -(right + left) / (right - left);
    out(1, 3) = -(top + bottom) / (top - bottom);
    out(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return out;
}

Vector3 Matrix4::MultiplyPoint(const Vector3& point) const {
    const Vector4 h = *this * Vector4(point, 1.0f);
    return h.XYZ() / h.w;
}

Vector3 Matrix4::MultiplyPoint3x4(const Vector3& point) const {
    return MultiplyVector(point) + GetPosition();
}

Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    const Matrix4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

float Matrix4::Determinant() const {
    return static_cast<float>(glm::determinant(detail::ToGlmD(*this)));
}

Matrix4 Matrix4::Inverse() const {
    const glm::dmat4 a = detail::ToGlmD(*this);
    const double det = glm::determinant(a);
    // Tested before inverting, since the inverse divides by the determinant.
    if (det == 0.0 || !std::isfinite(det)) return Zero();
    const Matrix4 out = detail::FromGlm(glm::inverse(a));
    // An inverse that is finite in double can still overflow float: a uniform scale of 1e-40 has a
    // nonzero determinant, but its reciprocal 1e40 exceeds the largest float, about 3.4e38.
    for (const float v : out.m) {
        if (!std::isfinite(v)) return Zero();
    }
    return out;
}

Matrix4 Matrix4::Transpose() const {
    Matrix4 out;
    for (int i = 0; i < 4; ++i)
        out.SetRow(i, GetColumn(i));
    return out;
}

bool Matrix4::IsIdentity() const {
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // An exact comparison, stricter than the approximate operator==; a NaN element also
            // makes the result false.
            if ((*this)(row, col) != (row == col ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

Quaternion Matrix4::Rotation() const {
    return Quaternion::LookRotation(GetColumn(2).XYZ(), GetColumn(1).XYZ());
}

Vector3 Matrix4::LossyScale() const {
    // Lengths carry no sign, so an axis scaled by -2 reports 2.
    return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(),
            GetColumn(2).XYZ().Magnitude()};
}

std::string Matrix4::ToString() const {
    std::string out;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) out += '\n';
        out += GetRow(row).ToString();
    }
    return out;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    // The product goes into a separate matrix, so the operands stay intact while they are read,
    // even in m = m * n. Applied to a vector, a * b acts with b first.
    Matrix4 out = Matrix4::Zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            out(row, col) = sum;
        }
    }
    return out;
}

Vector4 operator*(const Matrix4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4& matrix) {
    return out << matrix.ToString();
}

}  // namespace platform
