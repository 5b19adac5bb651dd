#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

// Scalar helpers in the engine's single-precision conventions. Angles are in
// degrees unless a name says radians.
namespace math {
inline constexpr float PI = 3.14159274f;
// Conversion factors as the engine defines them in single precision; they
// are not the correctly rounded values of pi/180 and 180/pi.
inline constexpr float DEG2RAD = 0.017453292f;
inline constexpr float RAD2DEG = 57.29578f;
// The smallest positive (subnormal) float.
inline constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
inline constexpr float INFINITY_F = std::numeric_limits<float>::infinity();
inline constexpr float NEGATIVE_INFINITY_F = -std::numeric_limits<float>::infinity();

constexpr float Abs(float v) {
    return v < 0.0f ? -v : v;
}
constexpr int Abs(int v) {
    return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
// 1 for zero and positive values (and for -0), -1 for negative ones.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// Moves current towards target by at most maxDelta, never past it; a
// negative maxDelta moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Hermite ease between from and to; t is clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Equal within a relative tolerance of 1e-6, or within 8 * EPSILON near 0.
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), EPSILON * 8.0f);
}

inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
inline float Exp(float v) {
    return std::exp(v);
}
inline float Log(float v) {
    return std::log(v);
}
inline float Log10(float v) {
    return std::log10(v);
}
inline float Sin(float radians) {
    return std::sin(radians);
}
inline float Cos(float radians) {
    return std::cos(radians);
}
inline float Tan(float radians) {
    return std::tan(radians);
}
inline float Asin(float v) {
    return std::asin(v);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Atan(float v) {
    return std::atan(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}

// Nearest whole number, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Independent of the floating-point rounding mode.
// The sign of a zero result follows the input (-0.4 -> -0).
float Round(float v);
// The *ToInt forms saturate at the int range; NaN gives 0.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// t wrapped into [0, length]: t - floor(t / length) * length, clamped.
// length must be positive; 0 gives NaN (so do PingPong and the angle
// helpers for non-finite input).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bounced between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
// Shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// MoveTowards along the shortest way round; the result lands exactly on
// target (not on an equivalent angle) once it is within maxDelta.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// The shortest text that reads back as the same float. Plain decimal
// notation when the decimal exponent e (value = d.ddd x 10^e) satisfies
// -5 < e < max(7, significant digits); otherwise "d.dddE+XX" with a signed
// exponent of at least two digits. Examples: "99", "0.5", "33.333332",
// "-0", "0.0001", "1E-05", "1E+07", "12345678", "3.4028235E+38",
// "Infinity", "-Infinity", "NaN".
std::string FloatToText(float v);
// "00.00": at least two integer digits and exactly two decimals ("05.50",
// "123.46"). Rounds the shortest decimal text of the value half away from
// zero (0.125 -> "00.13", 2.675 -> "02.68", matching what FloatToText
// shows). Negative values carry a leading '-' ("-05.50"), except when the
// rounded value is zero ("00.00"). Non-finite values as FloatToText.
std::string FormatFixed2(float v);
}  // namespace math

}  // namespace platform
