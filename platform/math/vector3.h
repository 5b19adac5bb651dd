/*
 * Three-float vector arithmetic, geometric helpers and an approximate equality, defined inline
 * here apart from the text output. Length follows one path: SqrMagnitude feeds Magnitude, which
 * feeds Normalized and Distance, while MoveTowards, Angle, ClampMagnitude and operator== start
 * from the squared value. Compound assignment, the non-const index and the in-place Normalize
 * change the object; the other operations return new values. Near-zero lengths give a zero result
 * instead of a division by zero in Normalized, Project and Angle.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "platform/math/functions.h"
#include "platform/math/vector2.h"

namespace platform {

// A 3-component single-precision vector in the engine's left-handed space:
// x right, y up, z forward. Equality is approximate: see operator==.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 PositiveInfinity() {
        return {math::INFINITY_F, math::INFINITY_F, math::INFINITY_F};
    }
    static constexpr Vector3 NegativeInfinity() {
        return {math::NEGATIVE_INFINITY_F, math::NEGATIVE_INFINITY_F, math::NEGATIVE_INFINITY_F};
    }

    // Index 0 is x, 1 is y, 2 is z; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        // Inside a constant expression, reaching this throw is a compile error instead of an
        // exception.
        throw std::out_of_range("Vector3 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range");
    }

    // Needs no square root, so it is the cheaper choice for comparing lengths. A component beyond
    // about 1.8e19 overflows its square to infinity.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The zero vector when the length is at most 0.00001.
    Vector3 Normalized() const;
    // Changes this vector; the static overload below leaves its argument alone and returns the
    // result.
    void Normalize() { *this = Normalized(); }
    static Vector3 Normalize(const Vector3& v) { return v.Normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // The factor is taken by value, so v *= v.x scales all three components by the old x.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Zero is not checked for: under IEEE rules a nonzero component becomes infinite and a zero
    // one NaN.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual component formula; in this left-handed space Cross(Right, Up)
    // is Forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping the arguments flips the sign, so Cross(Up, Right) is Back. Parallel vectors
        // give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    // A t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15. At t = 1 rounding can leave
    // the result slightly off b.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, math::Clamp01(t));
    }
    // Moves current towards target by at most maxDistance, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle carrying the sign of Dot(axis, Cross(from, to)) (0 counts as
    // positive): positive when a positive rotation about axis, as
    // Quaternion::AngleAxis builds it, turns from towards to.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Component of v along onNormal; zero for a zero normal.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) along
        // (2, 0, 0) has factor 6 / 4 = 1.5, giving (3, 0, 0).
        const float sqrLength = Dot(onNormal, onNormal);
        // The threshold applies to the squared length, not the length.
        if (sqrLength < math::EPSILON) return Zero();
        const float factor = Dot(v, onNormal) / sqrLength;
        // Written out by component because the free operator* is declared only after the struct.
        return {onNormal.x * factor, onNormal.y * factor, onNormal.z * factor};
    }
    // What remains once the part along the normal is removed: (3, 4, 0) with normal (2, 0, 0)
    // leaves (0, 4, 0). A zero normal returns v unchanged.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const Vector3 along = Project(v, planeNormal);
        return {v.x - along.x, v.y - along.y, v.z - along.z};
    }
    // Expects a unit normal, since nothing divides by its length. (1, -1, 0) off Up has dot -1 and
    // factor 2, giving (1, 1, 0).
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        const float factor = -2.0f * Dot(normal, direction);
        return {factor * normal.x + direction.x, factor * normal.y + direction.y,
                factor * normal.z + direction.z};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0).
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    // Components as FloatToText shows them: "(1, 0.5, -2)".
    std::string ToString() const;
};

// Vector2's constructor is defined here because it reads members of Vector3, which must be
// complete by then. It drops z.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Approximate: equal when the squared length of the difference is below
// 9.9999994e-11 (0.00001 squared in single precision).
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    // Not transitive: x values 0, 0.000008 and 0.000016 are equal pairwise in sequence, but the
    // first and last differ. A NaN difference fails the test, so a vector with an infinite
    // component is unequal even to itself.
    return (a - b).SqrMagnitude() < 9.9999994e-11f;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

// Defined after the free operators because it uses operator/, which is not visible inside the
// struct.
inline Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    // A NaN length fails the comparison too and yields zero.
    return length > 0.00001f ? *this / length : Zero();
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                                    float maxDistance) {
    const Vector3 to = target - current;
    const float sqrDistance = to.SqrMagnitude();
    // The zero test prevents 0 / 0 below. The sign test is needed because squaring would hide a
    // negative maxDistance, which is let through to move away from target. Returning target itself
    // makes arrival exact, with no rounding error.
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
        return target;
    }
    // Unit direction times the step: from the origin towards (10, 0, 0), 3 gives (3, 0, 0) and -3
    // gives (-3, 0, 0).
    return current + to / std::sqrt(sqrDistance) * maxDistance;
}

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // One root of the product stands for the product of both lengths.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    const float cosine = math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * math::RAD2DEG;
}

inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis supplies only the sign, so its length does not matter: Right to Up is 90 about
    // Forward and -90 about Back.
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // Comparing squares saves the root for vectors already short enough. (3, 0, 4) with limit 2
    // tests 25 > 4 and becomes (1.2, 0, 1.6).
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

}  // namespace platform
