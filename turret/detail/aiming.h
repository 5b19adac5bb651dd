#pragma once
// Steps shared by the body and cannon controllers: the limit frame, the clamp
// by a limit pair, turning by the interpolation type and the return to rest.

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/detail/arc_tangent.h"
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

// sin(theta) for the half angle theta between two unit quaternions whose
// |dot| is d = cos(theta), in double: 1 - d^2 cancels for close ones.
inline float HalfAngleSine(float d) {
    const double dd = static_cast<double>(d);
    return static_cast<float>(std::sqrt(1.0 - dd * dd));
}

// theta itself from its sine and cosine: well-conditioned where acos(d) is
// not, and inlined.
inline float HalfAngle(float d, float sine) {
    return ArcTangent2(sine, d);
}

// The spherical blend at the half angle `turn` from a towards the
// shortest-path b (sign * b), for a and b whose |dot| d = cos(theta) is at most
// 0.9995: a cos(turn) + v sin(turn), with v the unit quaternion in their plane
// orthogonal to a, v = (sign * b - d a) / sin(theta).
inline platform::Quaternion BlendByHalfAngle(const platform::Quaternion& a,
                                             const platform::Quaternion& b, float d, float sine,
                                             float sign, float sinTurn, float cosTurn) {
    const float ratio = sinTurn / sine;
    const float wa = cosTurn - d * ratio;
    const float wb = sign * ratio;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Above this |dot| (less than about 3.6 degrees apart) the runtime's spherical
// interpolation takes the linear form.
inline constexpr float SLERP_LINEAR_DOT = 0.9995f;
// Degrees to half the angle in radians.
inline constexpr float DEG_TO_HALF_RAD = 0.008726646259971648f;

// Sine and cosine of half a TOWARDS step in radians, kept while the step (the
// frame time times the speed) stays the same.
struct StepTurn {
    float step = NAN;  // never equal to a step, so the first one is worked out
    float turn = 0.0f, sine = 0.0f, cosine = 1.0f;
    void Set(float degrees) {
        if (degrees == step) return;
        step = degrees;
        turn = degrees * DEG_TO_HALF_RAD;
        sine = std::sin(turn);
        cosine = std::cos(turn);
    }
};

// The turn of one step, to be set as a local rotation (which normalises it).
// Spherical interpolation follows the runtime's rules (shortest path, the
// linear form when less than about 3.6 degrees apart), in single precision.
inline platform::Quaternion TurnTowards(const platform::Quaternion& current,
                                        const platform::Quaternion& goal, InterpolationType type,
                                        float step, StepTurn& stepTurn) {
    if (type != InterpolationType::SLERP && type != InterpolationType::TOWARDS)
        return LerpBlend(current, goal, step);
    const float dot = platform::Quaternion::Dot(current, goal);
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    const float d = std::min(std::fabs(dot), 1.0f);
    if (type == InterpolationType::SLERP) {
        const float t = step > 0.0f ? (step < 1.0f ? step : 1.0f) : 0.0f;
        if (d > SLERP_LINEAR_DOT) return LerpBlend(current, goal, t);
        const float sine = HalfAngleSine(d);
        const float turn = t * HalfAngle(d, sine);
        return BlendByHalfAngle(current, goal, d, sine, sign, std::sin(turn), std::cos(turn));
    }
    // At most `step` degrees, and the goal itself once they are equal. Short of
    // the goal, the share min(1, step / angle) of the half angle theta is half
    // the step: only the close case, in the linear form, needs theta itself.
    if (d > 0.999999f) return goal;
    if (d > SLERP_LINEAR_DOT) {
        const float angle = 2.0f * HalfAngle(d, HalfAngleSine(d)) * RAD_TO_DEG;
        return LerpBlend(current, goal, std::min(1.0f, step / angle));
    }
    stepTurn.Set(step);
    // A step of at least the angle between them (or a NaN one, as min(1, NaN)
    // is 1) lands on the goal; a negative step turns away by its size.
    const float turn = stepTurn.turn;
    if (!(turn < 0.0f) && (!(turn < PI) || stepTurn.cosine <= d))
        return {goal.x * sign, goal.y * sign, goal.z * sign, goal.w * sign};
    return BlendByHalfAngle(current, goal, d, HalfAngleSine(d), sign, stepTurn.sine,
                            stepTurn.cosine);
}

inline platform::Quaternion TurnTowards(const platform::Quaternion& current,
                                        const platform::Quaternion& goal, InterpolationType type,
                                        float step) {
    StepTurn once;
    return TurnTowards(current, goal, type, step, once);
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
// Single angles of Quaternion::EulerAngles from the same rotation matrix
// entries of the normalised quaternion: an aiming step needs one angle per
// rotation, not three. In single precision they agree with the runtime's
// readings within 0.001 degrees (yaw and roll 0.05 within a few degrees of
// straight up or down, where they are ill-conditioned).

inline constexpr double DEG_TO_RAD = 0.017453292519943295;
// |R[1][2]| above this is gimbal lock; tested in double, as the runtime does.
inline constexpr double GIMBAL_LOCK = 0.99999999;

inline bool AtGimbalLock(const platform::Quaternion& q) {
    const double x = static_cast<double>(q.x), y = static_cast<double>(q.y),
                 z = static_cast<double>(q.z), w = static_cast<double>(q.w);
    // |2 (yz - wx) / |q|^2| > GIMBAL_LOCK, without the division.
    return std::abs(2.0 * (y * z - w * x)) > GIMBAL_LOCK * (x * x + y * y + z * z + w * w);
}

// Into [0, 360); -0 becomes 0.
inline float WrapDegrees(float degrees) {
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees + 0.0f;
}

// The matrix entries a reading needs, each times |q|^2 / 2: atan2 of two
// entries is the same for any positive scale, so no division is needed.
struct MatrixTerms {
    float half;  // |q|^2 / 2, 0 for a zero or non-finite quaternion
    float x, y, z, w;
};
inline MatrixTerms Terms(const platform::Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return {n > 0.0f && std::isfinite(n) ? 0.5f * n : 0.0f, q.x, q.y, q.z, q.w};
}

// asin(-R[1][2]) is ill-conditioned near straight up or down, where a cannon
// may well point; the same angle as atan2(-R[1][2], |(R[0][2], R[2][2])|) is
// not, and needs no double precision.
inline float EulerX(const platform::Quaternion& rotation) {
    const MatrixTerms q = Terms(rotation);
    if (q.half == 0.0f) return 0.0f;
    const float r12 = q.y * q.z - q.w * q.x;
    const float r02 = q.x * q.z + q.w * q.y;
    const float r22 = q.half - (q.x * q.x + q.y * q.y);
    return WrapDegrees(ArcTangent2(-r12, std::sqrt(r02 * r02 + r22 * r22)) * RAD_TO_DEG);
}

inline float EulerY(const platform::Quaternion& rotation) {
    const MatrixTerms q = Terms(rotation);
    if (q.half == 0.0f) return 0.0f;
    if (AtGimbalLock(rotation)) {
        const float r00 = q.half - (q.y * q.y + q.z * q.z);
        const float r20 = q.x * q.z - q.w * q.y;
        return WrapDegrees(ArcTangent2(-r20, r00) * RAD_TO_DEG);
    }
    const float r02 = q.x * q.z + q.w * q.y;
    const float r22 = q.half - (q.x * q.x + q.y * q.y);
    return WrapDegrees(ArcTangent2(r02, r22) * RAD_TO_DEG);
}

inline float EulerZ(const platform::Quaternion& rotation) {
    const MatrixTerms q = Terms(rotation);
    if (q.half == 0.0f) return 0.0f;
    if (AtGimbalLock(rotation)) return 0.0f;
    const float r10 = q.x * q.y + q.w * q.z;
    const float r11 = q.half - (q.x * q.x + q.z * q.z);
    return WrapDegrees(ArcTangent2(r10, r11) * RAD_TO_DEG);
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
    return WrapDegrees(ArcTangent2(p.x, p.z) * RAD_TO_DEG);
}

inline float LookPitch(const platform::Vector3& p) {
    if (!LookIsRegular(p))
        return platform::Quaternion::LookRotation(p, platform::Vector3::Up()).EulerAngles().x;
    return WrapDegrees(ArcTangent2(-p.y, std::sqrt(p.x * p.x + p.z * p.z)) * RAD_TO_DEG);
}

// Cosine and sine of half the angle of the cannon's goal for a regular
// direction p when no limit holds it: the goal turns by the elevation e plus
// 360 degrees (ToLimitFrame(e) + 180), so by -(cos(e / 2), sin(e / 2)). With
// r = |(p.x, p.z)| and L = |p|, e = atan2(-p.y, r) has (cos(e / 2), sin(e / 2))
// along (L + r, -p.y), where L + r >= L > 0: no angle is needed. False when
// the squares overflow.
inline bool ElevationGoalHalfTurn(const platform::Vector3& p, double& c, double& s) {
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    const float sum = std::sqrt(r * r + p.y * p.y) + r;
    const float n = std::sqrt(sum * sum + p.y * p.y);
    if (!(n < INFINITY)) return false;
    const float inverse = 1.0f / n;
    c = static_cast<double>(-sum * inverse);
    s = static_cast<double>(p.y * inverse);
    return true;
}

// The same for the base's goal, which turns by the yaw psi = atan2(p.x, p.z)
// plus 360 degrees (unless the reading is exactly 180): with rho = |(p.x, p.z)|, (cos(psi / 2),
// sin(psi / 2)) lies along (rho + p.z, p.x), or, better conditioned when the point is behind, along
// +-(p.x, rho - p.z) with the sign of psi (of p.x, as atan2 reads it).
inline bool YawGoalHalfTurn(const platform::Vector3& p, double& c, double& s) {
    const float rho = std::sqrt(p.x * p.x + p.z * p.z);
    float a = rho + p.z;
    float b = p.x;
    if (p.z < 0.0f) {
        const float sign = std::signbit(p.x) ? -1.0f : 1.0f;
        a = sign * p.x;
        b = sign * (rho - p.z);
    }
    const float n = std::sqrt(a * a + b * b);
    if (!(n < INFINITY) || !(n > 0.0f)) return false;
    const float inverse = 1.0f / n;
    c = static_cast<double>(-a * inverse);
    s = static_cast<double>(-b * inverse);
    return true;
}

// ---- the goal rotation ----
// Euler(x, y, z) = Qy(y) * Qx(x) * Qz(z): with the rest angles fixed, the
// part of it that does not change from step to step is kept in double.
struct FixedTurns {
    double x = 0, y = 0, z = 0, w = 1;
};

inline FixedTurns Turn(double degrees, int axis) {
    const float half = static_cast<float>(static_cast<double>(degrees) * DEG_TO_RAD * 0.5);
    const double s = static_cast<double>(std::sin(half));
    FixedTurns q{0, 0, 0, static_cast<double>(std::cos(half))};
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

// left * Q(axis, degrees) * right for fixed left and right: with
// Q = cos(a / 2) + sin(a / 2) e for the axis' unit e, it is
// cos(a / 2) (left right) + sin(a / 2) (left e right), both products kept.
struct TurnBetween {
    FixedTurns plain;   // left * right
    FixedTurns turned;  // left * e * right
};

inline TurnBetween Between(const FixedTurns& left, int axis, const FixedTurns& right) {
    FixedTurns e{0, 0, 0, 0};
    (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = 1;
    return {Product(left, right), Product(Product(left, e), right)};
}

// The goal with the cosine and sine c, s of half its angle about the turning
// axis, rounded to single precision.
inline platform::Quaternion GoalAt(const TurnBetween& t, double c, double s) {
    return {static_cast<float>(c * t.plain.x + s * t.turned.x),
            static_cast<float>(c * t.plain.y + s * t.turned.y),
            static_cast<float>(c * t.plain.z + s * t.turned.z),
            static_cast<float>(c * t.plain.w + s * t.turned.w)};
}

// The goal with `degrees` about the turning axis.
inline platform::Quaternion GoalAt(const TurnBetween& t, float degrees) {
    // The half angle is rounded as Turn rounds it.
    const float half = static_cast<float>(static_cast<double>(degrees) * DEG_TO_RAD * 0.5);
    return GoalAt(t, static_cast<double>(std::cos(half)), static_cast<double>(std::sin(half)));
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
