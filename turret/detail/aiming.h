#pragma once
// Steps shared by the body and cannon controllers: the limit frame, the clamp
// by a limit pair, turning by the interpolation type and the return to rest.

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/turret_enums.h"

namespace turret::detail {

inline constexpr float RAD_TO_DEG = 57.29578f;

// Share of the remaining rotation closed by each return-to-rest step; per step,
// not scaled by the frame time.
inline constexpr float REST_FACTOR = 0.07f;
// Below this many degrees from rest the part snaps to its rest rotation.
inline constexpr float REST_SNAP_ANGLE = 1.0f;

// A raw Euler angle in [0, 360) into the limit frame, where 180 is straight
// ahead or level.
inline float ToLimitFrame(float euler) {
    float h = euler - 180.0f;
    if (h < 0.0f) h += 360.0f;
    return h;
}

// The minimum is tested first, so a pair with min > max holds the value at min
// whenever it lies below min. A NaN bound compares false and lets the value by.
inline float ClampToLimits(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// The normalised linear interpolation before its normalisation, for a caller
// that hands it to Transform::SetLocalRotation, which normalises: the result
// is Quaternion::Lerp's without normalising twice.
inline platform::Quaternion LerpBlend(const platform::Quaternion& a, const platform::Quaternion& b,
                                      float t) {
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    const float s = 1.0f - t;
    const float u = platform::Quaternion::Dot(a, b) < 0.0f ? -t : t;
    return {a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u};
}

// Spherical interpolation by the runtime's rules (shortest path, the linear
// form when less than about 3.6 degrees apart), in single precision, from the
// half angle `theta` between a and the shortest-path b and their |dot| d.
inline platform::Quaternion SphericalBlend(const platform::Quaternion& a,
                                           const platform::Quaternion& b, float t, float d,
                                           float sign, float theta) {
    if (d > 0.9995f) return LerpBlend(a, b, t);
    const float sine = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sine;
    const float wb = sign * std::sin(t * theta) / sine;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The turn of one step, to be set as a local rotation (which normalises it).
inline platform::Quaternion TurnTowards(const platform::Quaternion& current,
                                        const platform::Quaternion& goal, InterpolationType type,
                                        float step) {
    if (type != InterpolationType::SLERP && type != InterpolationType::TOWARDS)
        return LerpBlend(current, goal, step);
    const float dot = platform::Quaternion::Dot(current, goal);
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    const float d = std::min(std::fabs(dot), 1.0f);
    const float theta = std::acos(d);
    if (type == InterpolationType::SLERP) {
        const float t = step > 0.0f ? (step < 1.0f ? step : 1.0f) : 0.0f;
        return SphericalBlend(current, goal, t, d, sign, theta);
    }
    // At most `step` degrees: the angle between the two is twice the half angle,
    // and 0 (the goal itself) when they are equal.
    if (d > 0.999999f) return goal;
    const float angle = 2.0f * theta * RAD_TO_DEG;
    return SphericalBlend(current, goal, std::min(1.0f, step / angle), d, sign, theta);
}

// One return-to-rest step of `part`; true when it snapped to rest.
inline bool StepTowardsRest(platform::Transform& part, const platform::Quaternion& rest) {
    const platform::Quaternion turned =
        platform::Quaternion::Slerp(part.LocalRotation(), rest, REST_FACTOR);
    if (platform::Quaternion::Angle(turned, rest) < REST_SNAP_ANGLE) {
        part.SetLocalRotation(rest);
        return true;
    }
    part.SetLocalRotation(turned);
    return false;
}

// Exactly the same four components (a NaN never matches).
inline bool SameBits(const platform::Quaternion& a, const platform::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// ---- Euler readings ----
// Single angles of Quaternion::EulerAngles by the same formulas (the rotation
// matrix entries of the normalised quaternion): an aiming step needs one
// angle per rotation, not three. Yaw and roll in single precision agree with
// the runtime's readings within 0.001 degrees (0.05 within a few degrees of
// straight up or down, where they are ill-conditioned); pitch is read in double.

inline constexpr double DEG_TO_RAD = 0.017453292519943295;
// |R[1][2]| above this is gimbal lock; tested in double, as the runtime does.
inline constexpr double GIMBAL_LOCK = 0.99999999;

inline bool AtGimbalLock(const platform::Quaternion& q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double r12 = 2.0 * (y * z - w * x) / (x * x + y * y + z * z + w * w);
    return std::abs(r12) > GIMBAL_LOCK;
}

// Into [0, 360); -0 becomes 0.
inline float WrapDegrees(float degrees) {
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees + 0.0f;
}

// The matrix entries a reading needs, scaled by 2 / |q|^2 (no square root).
struct MatrixTerms {
    float scale;  // 2 / |q|^2, 0 for a zero or non-finite quaternion
    float x, y, z, w;
};
inline MatrixTerms Terms(const platform::Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float scale = n > 0.0f && std::isfinite(n) ? 2.0f / n : 0.0f;
    return {scale, q.x, q.y, q.z, q.w};
}

// In double: asin is ill-conditioned near straight up or down, where a cannon
// may well point.
inline float EulerX(const platform::Quaternion& rotation) {
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double n = x * x + y * y + z * z + w * w;
    if (!(n > 0.0) || !std::isfinite(n)) return 0.0f;
    const double r12 = 2.0 * (y * z - w * x) / n;
    return WrapDegrees(
        static_cast<float>(std::asin(std::clamp(-r12, -1.0, 1.0)) * 57.29577951308232));
}

inline float EulerY(const platform::Quaternion& rotation) {
    const MatrixTerms q = Terms(rotation);
    if (q.scale == 0.0f) return 0.0f;
    if (AtGimbalLock(rotation)) {
        const float r00 = 1.0f - q.scale * (q.y * q.y + q.z * q.z);
        const float r20 = q.scale * (q.x * q.z - q.w * q.y);
        return WrapDegrees(std::atan2(-r20, r00) * RAD_TO_DEG);
    }
    const float r02 = q.scale * (q.x * q.z + q.w * q.y);
    const float r22 = 1.0f - q.scale * (q.x * q.x + q.y * q.y);
    return WrapDegrees(std::atan2(r02, r22) * RAD_TO_DEG);
}

inline float EulerZ(const platform::Quaternion& rotation) {
    const MatrixTerms q = Terms(rotation);
    if (q.scale == 0.0f) return 0.0f;
    if (AtGimbalLock(rotation)) return 0.0f;
    const float r10 = q.scale * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - q.scale * (q.x * q.x + q.z * q.z);
    return WrapDegrees(std::atan2(r10, r11) * RAD_TO_DEG);
}

// ---- the look rotation towards a point ----
// Yaw and pitch of LookRotation(p, world up) read back as Euler angles: the
// rotation's z axis is p normalised, so y = atan2(p.x, p.z) and
// x = asin(-p.y / |p|). Directions with no usable right axis (along the up
// axis, or too short) take the look rotation itself.

inline bool LookIsRegular(const platform::Vector3& p) {
    const float across = p.x * p.x + p.z * p.z;
    const float length = across + p.y * p.y;
    // The look rotation's own tests: |p| > 0.00001 and |cross(up, p / |p|)| > 1e-6.
    return length > 1e-10f && across > 1e-12f * length;
}

inline float LookYaw(const platform::Vector3& p) {
    if (!LookIsRegular(p))
        return platform::Quaternion::LookRotation(p, platform::Vector3::Up()).EulerAngles().y;
    return WrapDegrees(std::atan2(p.x, p.z) * RAD_TO_DEG);
}

inline float LookPitch(const platform::Vector3& p) {
    if (!LookIsRegular(p))
        return platform::Quaternion::LookRotation(p, platform::Vector3::Up()).EulerAngles().x;
    return WrapDegrees(std::atan2(-p.y, std::sqrt(p.x * p.x + p.z * p.z)) * RAD_TO_DEG);
}

// ---- the goal rotation ----
// Euler(x, y, z) = Qy(y) * Qx(x) * Qz(z): with the rest angles fixed, the
// part of it that does not change from step to step is kept in double.
struct FixedTurns {
    double x = 0, y = 0, z = 0, w = 1;
};

inline FixedTurns Turn(double degrees, int axis) {
    const float half = static_cast<float>(degrees * DEG_TO_RAD * 0.5);
    const double s = std::sin(half);
    FixedTurns q{0, 0, 0, std::cos(half)};
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
    return q;
}

inline FixedTurns Product(const FixedTurns& a, const FixedTurns& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline platform::Quaternion Rounded(const FixedTurns& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

// The shortest-arc rotation taking the up axis to d (Quaternion::FromToRotation
// with from = up): q = (cross(up, h), dot(up, h)) for the half-way vector h, and
// for d straight down the runtime's half turn about -z.
inline platform::Quaternion FromUpTo(const platform::Vector3& d) {
    const float length = d.Magnitude();
    if (length <= 0.00001f) return platform::Quaternion::Identity();
    const platform::Vector3 b = d / length;
    const platform::Vector3 sum{b.x, b.y + 1.0f, b.z};
    const float sumLength = sum.Magnitude();
    if (sumLength < 1e-6f) return {0.0f, 0.0f, -1.0f, 0.0f};
    const platform::Vector3 h = sum / sumLength;
    return {h.z, 0.0f, -h.x, h.y};
}

// ---- points into a transform's space ----
// The exact inverse of the transform chain, level by level (no 4x4 inverse):
// p_local = S^-1 * R^-1 * (p_parent - T). A zero scale component gives 0.
// Local rotations are stored normalised, so the conjugate is their inverse.
inline platform::Vector3 InversePoint(const platform::Transform& t, platform::Vector3 p) {
    if (const platform::Transform* parent = t.Parent()) p = InversePoint(*parent, p);
    const platform::Quaternion& r = t.LocalRotation();
    p = platform::Quaternion{-r.x, -r.y, -r.z, r.w} * (p - t.LocalPosition());
    const platform::Vector3& s = t.LocalScale();
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f) return p;
    const auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(p.x, s.x), divide(p.y, s.y), divide(p.z, s.z)};
}

// The plain difference of two readings in [0, 360), with no wrapping at 360.
inline bool WithinPointingAngle(float reading, float goal, float umbral) {
    return std::fabs(reading - goal) < umbral;
}

}  // namespace turret::detail
