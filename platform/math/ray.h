#pragma once

#include "platform/math/vector3.h"

namespace platform {

// A half line in world space. The direction is kept as given: queries that
// need a unit direction (ray casts) normalise it themselves, and rays made by
// the runtime (a camera's screen ray) already carry a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    // origin + direction * distance: a point `distance` units along the ray
    // when the direction has unit length.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
