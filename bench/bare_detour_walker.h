#pragma once
// What a program on Detour alone does to walk an agent across a navigation
// mesh, one step at a time: plan a corridor to a target, then each step ask for
// the next corner and move along the corridor by the step's distance. The
// navigation benchmarks set the runtime's agents beside it.

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "platform/math/vector3.h"
#include "platform/navigation/detail/nav_mesh_data.h"

namespace bench {

class BareDetourWalker {
  public:
    BareDetourWalker(platform::detail::NavMeshData& data, const platform::Vector3& queryExtents)
        : query_(*data.query), filter_(data.allAreas) {
        platform::detail::ToDetour(queryExtents, extents_);
    }

    // Puts the corridor on the mesh at `from`.
    void Start(dtPathCorridor& corridor, const platform::Vector3& from) {
        corridor.init(platform::detail::MAX_PATH_POLYS);
        float at[3];
        float start[3];
        platform::detail::ToDetour(from, at);
        dtPolyRef startRef = 0;
        query_.findNearestPoly(at, extents_, &filter_, &startRef, start);
        corridor.reset(startRef, start);
    }

    // A corridor from where the agent is to `target`.
    void Plan(dtPathCorridor& corridor, const platform::Vector3& target) {
        float to[3];
        float end[3];
        platform::detail::ToDetour(target, to);
        dtPolyRef endRef = 0;
        query_.findNearestPoly(to, extents_, &filter_, &endRef, end);
        int count = 0;
        query_.findPath(corridor.getFirstPoly(), endRef, corridor.getPos(), end, &filter_, polys_,
                        &count, platform::detail::MAX_PATH_POLYS);
        corridor.setCorridor(end, polys_, count);
    }

    // Moves the agent by `walk` along its corridor; false, without moving, once
    // it stands at the corridor's end (the caller plans the next trip).
    bool Step(dtPathCorridor& corridor, float walk) {
        float corners[4 * 3];
        unsigned char flags[4];
        dtPolyRef refs[4];
        const int n = corridor.findCorners(corners, flags, refs, 4, &query_, &filter_);
        const float* pos = corridor.getPos();
        const float d = n > 0 ? std::sqrt(dtVdistSqr(pos, corners)) : 0.0f;
        if (n == 0 || ((flags[n - 1] & DT_STRAIGHTPATH_END) != 0 && n == 1 && d < 1e-3f))
            return false;
        float next[3];
        if (walk >= d) {
            dtVcopy(next, corners);
        } else {
            dtVlerp(next, pos, corners, walk / d);
        }
        corridor.movePosition(next, &query_, &filter_);
        return true;
    }

  private:
    dtNavMeshQuery& query_;
    const dtQueryFilter& filter_;
    float extents_[3];
    dtPolyRef polys_[platform::detail::MAX_PATH_POLYS];
};

}  // namespace bench
