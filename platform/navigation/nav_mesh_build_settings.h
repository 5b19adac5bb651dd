#pragma once

#include <string>

namespace platform {

// How the navigation mesh is built: the one kind of agent it is made for and
// the voxel grid that samples the level. Lengths are in world units.
//
// The mesh keeps `agentRadius` away from every wall and obstacle, so an agent's
// centre can go wherever the mesh is. Surface heights are sampled on a grid of
// `cellHeight` that starts at y = 0: a walkable surface at a multiple of
// `cellHeight` (the usual y = 0 ground) is met to within a thousandth of a
// cell, any other is rounded up by less than one cell.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // The highest step an agent climbs (a kerb, a stair).
    float agentMaxClimb = 0.4f;
    // Steepest walkable slope, in degrees, [0, 90).
    float agentMaxSlope = 45.0f;
    // Horizontal size of a voxel: a third of the radius resolves doorways of
    // about two radii.
    float cellSize = 0.5f / 3.0f;
    float cellHeight = 0.1f;
    // The level is built in square tiles of this many cells a side, [16, 1024].
    int tileSize = 64;
    // Walkable islands smaller than this area (square units) are dropped.
    float minRegionArea = 2.0f;

    // Empty when the settings can build a mesh, else what is wrong with them
    // ("cellSize must be a finite value above 0 (got -1)").
    std::string Problem() const;

    // Members by name, for settings read from content.
    template <class V>
    void Describe(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentMaxClimb", agentMaxClimb);
        v("agentMaxSlope", agentMaxSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("tileSize", tileSize);
        v("minRegionArea", minRegionArea);
    }
};

}  // namespace platform
