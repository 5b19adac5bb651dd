#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "platform/math/detail/glm_convert.h"
#include "platform/math/detail/text.h"

// Rotation algorithms. They compute in double and round once at the end, so
// that a round trip (Euler angles -> rotation -> Euler angles, look rotation ->
// read-back) adds only the float rounding of its inputs and outputs. The
// vector and product operators stay single precision and inline.

namespace platform {

namespace {

constexpr double DEGREES_TO_RADIANS = std::numbers::pi / 180.0;
constexpr double RADIANS_TO_DEGREES = 180.0 / std::numbers::pi;

// Vectors and quaternions shorter than this count as zero.
constexpr float ZERO_LENGTH = 0.00001f;
// Forward and up closer to parallel than this (sine of their angle) leave the
// look rotation without a right axis.
constexpr double PARALLEL_SINE = 1e-6;
// Directions this close to opposite (length of their sum) take the half turn.
constexpr double OPPOSITE_SUM = 1e-6;
// Sine of the angle to the x axis below which a half turn uses the y axis.
constexpr double ALONG_X_SINE = 1e-3;
// |R[1][2]| above this is gimbal lock (pitch within ~0.008 degrees of +-90).
constexpr double GIMBAL_LOCK = 0.99999999;
// |Dot| above this makes spherical interpolation fall back to the linear form.
constexpr double SLERP_LINEAR_DOT = 0.9995;

glm::dquat ToGlmD(const Quaternion& q) {
    glm::dquat out;
    out.x = static_cast<double>(q.x);
    out.y = static_cast<double>(q.y);
    out.z = static_cast<double>(q.z);
    out.w = static_cast<double>(q.w);
    return out;
}

glm::dquat AxisTurn(double degrees, const glm::dvec3& unitAxis) {
    return glm::angleAxis(degrees * DEGREES_TO_RADIANS, unitAxis);
}

// An angle in degrees brought into [0, 360) after rounding to float: a value
// just below 0 would otherwise round up to exactly 360. -0 becomes 0.
float WrapDegrees(double degrees) {
    if (degrees < 0.0) degrees += 360.0;
    float out = static_cast<float>(degrees);
    if (out >= 360.0f) out -= 360.0f;
    return out + 0.0f;
}

Quaternion NormalisedLinear(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion near = Quaternion::Dot(a, b) < 0.0f ? Quaternion(-b.x, -b.y, -b.z, -b.w) : b;
    const float s = 1.0f - t;
    return Quaternion(a.x * s + near.x * t, a.y * s + near.y * t, a.z * s + near.z * t,
                      a.w * s + near.w * t)
        .Normalized();
}

Quaternion Spherical(const Quaternion& a, const Quaternion& b, float t) {
    glm::dquat qa = ToGlmD(a);
    glm::dquat qb = ToGlmD(b);
    double d = glm::dot(qa, qb);
    if (d < 0.0) {
        qb = -qb;
        d = -d;
    }
    if (d > SLERP_LINEAR_DOT) return NormalisedLinear(a, b, t);
    const double theta = std::acos(d);
    const double sine = std::sin(theta);
    const double td = static_cast<double>(t);
    const double wa = std::sin((1.0 - td) * theta) / sine;
    const double wb = std::sin(td * theta) / sine;
    return detail::FromGlm(glm::normalize(qa * wa + qb * wb));
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const glm::dquat q = AxisTurn(static_cast<double>(yDegrees), {0.0, 1.0, 0.0}) *
                         AxisTurn(static_cast<double>(xDegrees), {1.0, 0.0, 0.0}) *
                         AxisTurn(static_cast<double>(zDegrees), {0.0, 0.0, 1.0});
    return detail::FromGlm(q);
}

Vector3 Quaternion::EulerAngles() const {
    glm::dquat q = ToGlmD(*this);
    const double length = glm::length(q);
    if (length == 0.0 || !std::isfinite(length)) return Vector3::Zero();
    q /= length;
    // Only the matrix entries the formulas read, R[row][col].
    const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    const double pitch = std::asin(std::clamp(-r12, -1.0, 1.0));
    double yaw = 0.0;
    double roll = 0.0;
    if (std::abs(r12) > GIMBAL_LOCK) {
        // Yaw and roll turn about the same axis here; all of it goes to yaw.
        yaw = std::atan2(-r20, r00);
    } else {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    }
    return {WrapDegrees(pitch * RADIANS_TO_DEGREES), WrapDegrees(yaw * RADIANS_TO_DEGREES),
            WrapDegrees(roll * RADIANS_TO_DEGREES)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    if (axis.Magnitude() <= ZERO_LENGTH) return Identity();
    const glm::dvec3 unit = glm::normalize(detail::ToGlmD(axis));
    return detail::FromGlm(AxisTurn(static_cast<double>(angleDegrees), unit));
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    glm::dquat q = ToGlmD(*this);
    const double length = glm::length(q);
    if (length == 0.0 || !std::isfinite(length)) {
        angleDegrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    q /= length;
    const double cosHalf = std::clamp(q.w, -1.0, 1.0);
    angleDegrees = static_cast<float>(2.0 * std::acos(cosHalf) * RADIANS_TO_DEGREES);
    const double sine = std::sqrt(1.0 - cosHalf * cosHalf);
    if (sine < 1e-9) {
        axis = Vector3::Right();
        return;
    }
    axis = detail::FromGlm(glm::dvec3(q.x, q.y, q.z) / sine);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    if (forward.Magnitude() <= ZERO_LENGTH) return Identity();
    // The right axis is the direction of up x forward whatever their lengths,
    // so both normalisations start at once rather than one after the other.
    const glm::dvec3 fullForward = detail::ToGlmD(forward);
    const glm::dvec3 u = detail::ToGlmD(up);
    const glm::dvec3 across = glm::cross(u, fullForward);
    const double acrossSqr = glm::dot(across, across);
    const double forwardSqr = glm::dot(fullForward, fullForward);
    // |across| = |up| |forward| sin(angle between them).
    if (!(acrossSqr > PARALLEL_SINE * PARALLEL_SINE * glm::dot(u, u) * forwardSqr))
        return FromToRotation(Vector3::Forward(), forward);
    const glm::dvec3 f = fullForward * (1.0 / std::sqrt(forwardSqr));
    const glm::dvec3 right = across * (1.0 / std::sqrt(acrossSqr));
    const glm::dvec3 trueUp = glm::cross(f, right);
    // Columns are the rotated x, y and z axes; they are orthonormal to double
    // precision, so the quaternion is unit length before its float rounding.
    return detail::FromGlm(glm::quat_cast(glm::dmat3(right, trueUp, f)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    if (from.Magnitude() <= ZERO_LENGTH || to.Magnitude() <= ZERO_LENGTH) return Identity();
    const glm::dvec3 a = glm::normalize(detail::ToGlmD(from));
    const glm::dvec3 b = glm::normalize(detail::ToGlmD(to));
    const glm::dvec3 sum = a + b;
    const double sumLength = glm::length(sum);
    if (sumLength < OPPOSITE_SUM) {
        glm::dvec3 axis = glm::cross(a, glm::dvec3(1.0, 0.0, 0.0));
        if (glm::length(axis) < ALONG_X_SINE) axis = glm::cross(a, glm::dvec3(0.0, 1.0, 0.0));
        axis = glm::normalize(axis);
        return {static_cast<float>(axis.x), static_cast<float>(axis.y), static_cast<float>(axis.z),
                0.0f};
    }
    // The half-way vector h turns a onto b by twice the angle between a and h:
    // q = (cross(a, h), dot(a, h)) is already unit length.
    const glm::dvec3 half = sum / sumLength;
    const glm::dvec3 v = glm::cross(a, half);
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
            static_cast<float>(glm::dot(a, half))};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength == 0.0f) return Identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::Normalized() const {
    const float sqrLength = Dot(*this, *this);
    if (sqrLength == 1.0f) return *this;  // already unit: skips the square root
    const float length = std::sqrt(sqrLength);
    if (!(length > ZERO_LENGTH)) return Identity();
    if (length == 1.0f) return *this;  // what the division would give
    return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * math::RAD2DEG;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return NormalisedLinear(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return NormalisedLinear(a, b, t);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Spherical(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return Spherical(a, b, t);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
    return detail::FloatList("", {x, y, z, w});
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

}  // namespace platform
