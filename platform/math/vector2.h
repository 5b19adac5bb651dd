/*
 * Implements 2D vector arithmetic on two floats, mostly as constexpr functions. The operations
 * that need a square root or an arc cosine are plain inline functions, and their longer bodies
 * follow the free operators they rely on. Length-based work goes through SqrMagnitude, so
 * comparisons can stay on squared values and take a root only when a real length is needed.
 * Normalized and Angle test for tiny lengths before dividing, while the division operators divide
 * by whatever they are given.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "platform/math/functions.h"

namespace platform {

// A declaration is enough here because the converting constructor only takes a reference; its body
// needs the complete type.
struct Vector3;

// A 2-component single-precision vector (screen and UI positions, 2D
// physics). Equality is approximate: see operator==.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. Defined in vector3.h.
    constexpr explicit Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 PositiveInfinity() { return {math::INFINITY_F, math::INFINITY_F}; }
    static constexpr Vector2 NegativeInfinity() {
        return {math::NEGATIVE_INFINITY_F, math::NEGATIVE_INFINITY_F};
    }

    // Index 0 is x, 1 is y; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        // During constant evaluation, reaching this throw is a compile error instead of an
        // exception.
        throw std::out_of_range("Vector2 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The zero vector when the length is at most 0.00001.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }
    static Vector2 Normalize(const Vector2& v) { return v.Normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // A t outside [0, 1] extrapolates along the line. At t = 1 the result can differ from b by
    // rounding, since it is a.x + (b.x - a.x).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, math::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle with the sign of the turn from `from` to `to` (positive counter-clockwise).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Removes twice the part of direction along normal, which must have unit length for a true
    // mirror image. Direction (1, -1) with normal (0, 1) gives factor 2 and the result (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        const float factor = -2.0f * Dot(normal, direction);
        return {factor * normal.x + direction.x, factor * normal.y + direction.y};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {math::Min(a.x, b.x), math::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {math::Max(a.x, b.x), math::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);

    // Components as FloatToText shows them: "(1, 0.5)".
    std::string ToString() const;
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
// Multiplies component by component, like Scale; Dot gives the scalar product.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}

// Approximate: equal when the squared length of the difference is below
// 9.9999994e-11 (0.00001 squared in single precision).
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // The tolerance makes equality non-transitive: points 0.000006 apart on x are equal, but two
    // such steps, 0.000012, are not.
    return (a - b).SqrMagnitude() < 9.9999994e-11f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Vector2& v);

inline Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    // A NaN length fails this comparison too, so it also yields the zero vector.
    return length > 0.00001f ? *this / length : Zero();
}

inline float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                                    float maxDistance) {
    const Vector2 to = target - current;
    const float sqrDistance = to.SqrMagnitude();
    // The zero test comes first so that a negative maxDistance cannot lead to a division by zero
    // below. Squaring loses the sign, hence the separate check that maxDistance is not negative.
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
        return target;
    }
    // From (0, 0) towards (3, 4) with maxDistance 2.5, the unit step (0.6, 0.8) gives (1.5, 2). A
    // negative maxDistance moves away from the target.
    return current + to / std::sqrt(sqrDistance) * maxDistance;
}

inline float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One root of the product replaces two separate lengths.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    const float cosine = math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * math::RAD2DEG;
}

inline float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product supplies the sign: from (1, 0) to (0, 1) it is 1, so the result is +90.
    return Angle(from, to) * math::Sign(from.x * to.y - from.y * to.x);
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Comparing squares spares short vectors the root. With maxLength 2, (3, 4) has 25 > 4 and
    // becomes (1.2, 1.6).
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

}  // namespace platform
