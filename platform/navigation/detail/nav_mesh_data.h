#pragma once
// The Detour objects behind NavMesh and NavMeshAgent. Included by our own
// sources only; no public header names a Recast or Detour type.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>

#include "platform/math/vector3.h"

namespace platform::detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Longest corridor, in polygons, that a path or an agent keeps. Longer routes
// come out partial.
inline constexpr int MAX_PATH_POLYS = 256;
// Search nodes of the A* query: several times the longest corridor.
inline constexpr int MAX_SEARCH_NODES = 2048;

struct NavMeshData {
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    // Includes every area; queries with a mask make their own.
    dtQueryFilter allAreas;
    int polygonCount = 0;
    int tileCount = 0;
};

// Every polygon carries the flag bit of its area, so that an area mask is an
// include-flags filter.
inline dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

inline void ToDetour(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace platform::detail
