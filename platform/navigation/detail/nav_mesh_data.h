#pragma once
// The Detour objects behind NavMesh and NavMeshAgent. Included by our own
// sources only; no public header names a Recast or Detour type.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <limits>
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
    // Bounds of every tile (min above max while there is none).
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
};

// Detour visits every tile slot under a query box and turns coordinates into
// tile numbers without a range check, so no box may reach far past the mesh.
// The part of the box (centre, half extents) within the mesh's bounds; false
// when they do not meet.
inline bool ClipToMesh(const NavMeshData& data, const float* center, const float* half,
                       float* clippedCenter, float* clippedHalf) {
    for (int k = 0; k < 3; ++k) {
        const float lo = std::max(center[k] - half[k], data.bmin[k]);
        const float hi = std::min(center[k] + half[k], data.bmax[k]);
        if (!(lo <= hi)) return false;
        clippedCenter[k] = lo + (hi - lo) * 0.5f;
        clippedHalf[k] = (hi - lo) * 0.5f;
    }
    return true;
}

// findNearestPoly for points near the mesh only; 0 for the others.
inline dtPolyRef FindNearestPoly(const NavMeshData& data, const float* point, const float* half,
                                 const dtQueryFilter& filter, float* nearest) {
    float clippedCenter[3];
    float clippedHalf[3];
    if (!ClipToMesh(data, point, half, clippedCenter, clippedHalf)) return 0;
    dtPolyRef ref = 0;
    data.query->findNearestPoly(point, half, &filter, &ref, nearest);
    return ref;
}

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
