#pragma once
// What a NavMeshAgent keeps between frames: its corridor over the mesh (the
// polygons from where it stands to its target) and its bookkeeping.

#include <DetourPathCorridor.h>

#include <cstdint>

#include "platform/math/vector3.h"

namespace platform::detail {

struct NavMeshAgentState {
    dtPathCorridor corridor;
    // The mesh build the corridor's polygons belong to.
    std::uint64_t meshVersion = 0;
    // The corridor starts on a polygon (found from the entity's position).
    bool placed = false;
    bool hasPath = false;
    bool partial = false;
    bool hasDestination = false;
    Vector3 destination;
    // The entity's position as the agent last saw or set it: any other value
    // means something else moved it.
    Vector3 lastPosition;
    Vector3 velocity;
    // Problems already logged, so that a setting or a call repeated every
    // frame logs once until it is fixed.
    bool reportedOffMesh = false;
    bool reportedSpeed = false;
    bool reportedStopping = false;
};

}  // namespace platform::detail
