#pragma once
// Steps shared by the body and cannon controllers: the limit frame, the clamp
// by a limit pair, turning by the interpolation type and the return to rest.

#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/turret_enums.h"

namespace turret::detail {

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

inline platform::Quaternion TurnTowards(const platform::Quaternion& current,
                                        const platform::Quaternion& goal, InterpolationType type,
                                        float step) {
    switch (type) {
        case InterpolationType::SLERP:
            return platform::Quaternion::Slerp(current, goal, step);
        case InterpolationType::TOWARDS:
            return platform::Quaternion::RotateTowards(current, goal, step);
        case InterpolationType::LERP:
        default:
            return platform::Quaternion::Lerp(current, goal, step);
    }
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

// The plain difference of two readings in [0, 360), with no wrapping at 360.
inline bool WithinPointingAngle(float reading, float goal, float umbral) {
    return std::fabs(reading - goal) < umbral;
}

}  // namespace turret::detail
