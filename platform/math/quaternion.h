#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>

#include "platform/math/vector3.h"

namespace platform {

// A rotation as a unit quaternion (x, y, z, w) in the engine's left-handed,
// y-up space; products are Hamilton products, and a * b turns by b first,
// then by a. Angles are in degrees.
//
// Euler angles (x, y, z) build q = Qy(y) * Qx(x) * Qz(z): roll about z
// first, then pitch about x, then yaw about y, all about fixed axes. Positive
// x tilts the forward axis down; positive y turns it right seen from above.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Index 0 to 3 is x, y, z, w; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range");
    }

    // The four-component dot product, in x, y, z, w order.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // The rotation from Euler angles in degrees (see the class comment).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    // Euler angles read back, each in [0, 360). With R the rotation matrix:
    // x = asin(-R[1][2]), y = atan2(R[0][2], R[2][2]), z = atan2(R[1][0], R[1][1]);
    // at gimbal lock (|R[1][2]| > 0.99999999, x within about 0.008 degrees of
    // 90 or 270) z = 0 and y = atan2(-R[2][0], R[0][0]). A zero quaternion
    // reads as (0, 0, 0).
    Vector3 EulerAngles() const;

    // (axis normalised * sin(angle / 2), cos(angle / 2)); an axis of length at
    // most 0.00001 gives the identity.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Angle in [0, 360] and unit axis of this rotation (normalised first). A
    // rotation without an axis (w = +-1, including the identity) gives the
    // axis (1, 0, 0).
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    // The rotation whose z axis is forward (normalised) and whose y axis is as
    // close to up as possible: x axis = normalise(Cross(up, forward)), y axis =
    // Cross(forward, x axis). A forward of length at most 0.00001 gives the
    // identity. When forward is parallel to up (or up is zero), the result is
    // FromToRotation(Forward, forward): still a valid rotation aiming z along
    // forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest-arc rotation taking direction from to direction to. For
    // opposite directions, a half turn about normalise(Cross(from, Right)), or
    // about normalise(Cross(from, Up)) when from lies (within about 0.06
    // degrees) along the x axis. A zero direction gives the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // The exact inverse (conjugate over squared norm); the identity for a zero
    // quaternion.
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; a quaternion of length at most 0.00001 gives the identity.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.Normalized(); }

    // Angle in degrees between two rotations: 2 * acos(min(|Dot|, 1)), taken
    // as 0 when min(|Dot|, 1) > 0.999999.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Normalised linear interpolation: t clamped to [0, 1]; b negated when
    // Dot(a, b) < 0 (shortest path); normalise(a * (1 - t) + b * t).
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // The same without clamping t.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation along the shortest path, t clamped to [0, 1].
    // When |Dot(a, b)| > 0.9995 (less than about 3.6 degrees apart) it falls
    // back to the normalised linear form, whose result is then equal within
    // float precision.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // The same without clamping t (extrapolates past a and b).
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta: to itself when the
    // angle between them is 0, else SlerpUnclamped(from, to, min(1, max / angle)).
    // A negative maximum turns away from to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    // Components as FloatToText shows them: "(0, 0.70710677, 0, 0.70710677)".
    std::string ToString() const;
};

// Hamilton product: the rotation b followed by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The point v rotated by q (q assumed unit): Euler(0, 90, 0) * (0, 0, 1) is (1, 0, 0).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float x2 = q.x * 2.0f;
    const float y2 = q.y * 2.0f;
    const float z2 = q.z * 2.0f;
    const float xx = q.x * x2;
    const float yy = q.y * y2;
    const float zz = q.z * z2;
    const float xy = q.x * y2;
    const float xz = q.x * z2;
    const float yz = q.y * z2;
    const float wx = q.w * x2;
    const float wy = q.w * y2;
    const float wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// Two rotations are equal when their dot product is above 0.999999. q and -q
// (the same rotation) therefore compare unequal; use Angle for that question.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 0.999999f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace platform
