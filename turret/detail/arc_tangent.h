#pragma once
// A single-precision arc tangent for the aiming readings, inlined: the
// library's atan2f is an out-of-line call that costs more than the rest of an
// Euler reading. The result is within 3e-7 radians (2e-5 degrees) of the
// library's everywhere it is finite, with the same quadrants and signed zeros.

#include <cmath>

namespace turret::detail {

inline constexpr float HALF_PI = 1.5707963267948966f;
inline constexpr float QUARTER_PI = 0.7853981633974483f;
inline constexpr float PI = 3.1415926535897932f;
inline constexpr float TAN_PI_8 = 0.41421356237309503f;

// atan(lo / hi) for 0 <= lo <= hi, hi > 0 and finite: above tan(pi/8) the
// ratio is taken about pi/4, as atan((lo - hi) / (lo + hi)) + pi/4, which
// leaves |x| <= tan(pi/8), where an odd polynomial of degree 9 keeps single
// precision. One division either way.
inline float ArcTangentRatio(float lo, float hi) {
    float base = 0.0f;
    float x;
    if (lo > TAN_PI_8 * hi) {
        base = QUARTER_PI;
        x = (lo - hi) / (lo + hi);
    } else {
        x = lo / hi;
    }
    const float z = x * x;
    const float poly = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z -
                        3.33329491539e-1f) *
                       z;
    return base + (x + x * poly);
}

// atan2(y, x) in radians. Zeros, infinities and NaNs take the library's path.
inline float ArcTangent2(float y, float x) {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    if (!(ax < INFINITY && ay < INFINITY) || (ax == 0.0f && ay == 0.0f)) return std::atan2(y, x);
    float a = ay <= ax ? ArcTangentRatio(ay, ax) : HALF_PI - ArcTangentRatio(ax, ay);
    if (std::signbit(x)) a = PI - a;
    return std::signbit(y) ? -a : a;
}

}  // namespace turret::detail
