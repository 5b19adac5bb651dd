#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"

namespace platform {

enum class NavMeshPathStatus : std::uint8_t {
    // The path ends at the destination (snapped onto the mesh).
    Complete,
    // The destination is on the mesh but out of reach: the path ends at the
    // reachable point nearest to it.
    Partial,
    // No path: no mesh near the start or near the destination.
    Invalid,
};

// A path over the navigation mesh: the start, the corners where it turns, and
// its end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    // Sum of the straight legs between corners.
    float Length() const;
};

}  // namespace platform
