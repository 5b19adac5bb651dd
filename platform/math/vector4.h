/*
 * Four-float vector arithmetic on the same pattern as Vector3, with w treated as an ordinary
 * fourth component throughout. Lengths, dot products, interpolation and equality therefore all
 * include w, and no operation here divides by it as a homogeneous conversion would. SqrMagnitude
 * feeds Magnitude and then Normalized, while operator== compares the squared length of a
 * difference.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "platform/math/functions.h"
#include "platform/math/vector3.h"

namespace platform {

// A 4-component single-precision vector: matrix rows and columns,
// homogeneous points. Equality is approximate: see operator==.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Leaving out w gives 0, so a homogeneous point has to pass 1 explicitly.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // Explicit, so a Vector3 never turns into a Vector4 without the caller seeing that w is being
    // chosen.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drops w.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    // Index 0 to 3 is x, y, z, w; any other index throws std::out_of_range.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        // As in Vector3, a bad index in a constant expression fails to compile.
        throw std::out_of_range("Vector4 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range");
    }

    // Includes w: (3, 0, 4, 1) gives 26, not 25.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The zero vector when the length is at most 0.00001.
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    // The factor is a copy, so passing one of this vector's own components is fine.
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // Scales w as well, so dividing by w leaves w at 1 when it is finite and nonzero.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Interpolates w like the rest and extrapolates for t outside [0, 1].
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, math::Clamp01(t));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }

    // Components as FloatToText shows them: "(1, 0.5, -2, 1)".
    std::string ToString() const;
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

// Approximate, with the same threshold as Vector3.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // A difference in w alone is enough to make vectors unequal: (1, 2, 3, 0) and (1, 2, 3, 1)
    // differ by a squared length of 1.
    return (a - b).SqrMagnitude() < 9.9999994e-11f;
}
// The exact negation of operator==, so it is true when the difference is NaN.
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v);

// Placed after the free operators because it needs operator/.
inline Vector4 Vector4::Normalized() const {
    const float length = Magnitude();
    // Divides by the four-component length, not by w: (0, 0, 3, 4) has length 5 and becomes (0, 0,
    // 0.6, 0.8). A NaN length fails the comparison and gives zero.
    return length > 0.00001f ? *this / length : Zero();
}

}  // namespace platform
