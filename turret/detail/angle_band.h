#pragma once
// The limit-frame angle test of a direction, fast.
//
// The readiness test asks whether h = atan2(y, x) in degrees + 90 (plus 360
// when negative), computed in single precision, lies in [min, max]. It runs for
// every tested target, often several times a frame, and two arc tangents were
// the larger part of its cost beside its ray. So a cheap polynomial (error below
// 0.035 degrees) decides whenever h lies clearly away from both limits and from
// the wrap at 0/360; near them, and for zero, infinite or NaN input, the exact
// single-precision formula decides. The result is always the exact formula's.

#include <cmath>

#include "platform/math/functions.h"

namespace turret::detail {

inline float LimitFrameAngle(float y, float x) {
    float h = std::atan2(y, x) * platform::math::RAD2DEG + 90.0f;
    if (h < 0.0f) h += 360.0f;
    return h;
}

inline bool InAngleBandExact(float y, float x, float min, float max) {
    const float h = LimitFrameAngle(y, x);
    if (!(min <= h)) return false;
    return h <= max;
}

// atan2(y, x) in degrees for finite, non-zero y and x, within 0.035 degrees
// (single-precision rounding adds less than 0.0001 at these magnitudes).
inline float ApproxAtan2Degrees(float y, float x) {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float t = ax < ay ? ax / ay : ay / ax;
    const float s = t * t;
    float r = ((0.079331f * s - 0.288679f) * s + 0.995354f) * t;
    if (ay > ax) r = 1.5707964f - r;
    if (x < 0.0f) r = 3.1415927f - r;
    if (y < 0.0f) r = -r;
    return r * 57.29578f;
}

inline bool InAngleBand(float y, float x, float min, float max) {
    constexpr float MARGIN = 0.1f;  // degrees; well above the approximation's and rounding errors
    constexpr float LARGEST = 3.0e38f;
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // Zeros (signed), infinities and NaN: the exact formula.
    if (!(ax > 0.0f && ax < LARGEST && ay > 0.0f && ay < LARGEST))
        return InAngleBandExact(y, x, min, max);
    float h = ApproxAtan2Degrees(y, x) + 90.0f;
    if (h < 0.0f) h += 360.0f;
    if (h < MARGIN || h > 360.0f - MARGIN || std::fabs(h - min) <= MARGIN ||
        std::fabs(h - max) <= MARGIN)
        return InAngleBandExact(y, x, min, max);
    return min <= h && h <= max;
}

}  // namespace turret::detail
