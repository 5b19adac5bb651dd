#pragma once

#include "platform/math/vector3.h"

namespace platform {

// A point found on the navigation mesh.
struct NavMeshHit {
    Vector3 position;
    // Straight-line distance from the point asked about.
    float distance = 0.0f;
};

}  // namespace platform
