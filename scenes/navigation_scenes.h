#pragma once
// Navigation scenes shared by the tests and the benchmark.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_source.h"

namespace scenes {

// A 50 x 50 ground plate at y = 0 centred on the origin, crossed by a wall
// 2 wide (x), 2 high and 12 long (z) at its middle.
inline constexpr float GROUND_SIZE = 50.0f;
inline const platform::Vector3 WALL_CENTER{0.0f, 1.0f, 0.0f};
inline const platform::Vector3 WALL_SIZE{2.0f, 2.0f, 12.0f};

inline platform::NavMeshSource Ground() {
    return platform::NavMeshSource::Box({0.0f, 0.0f, 0.0f}, {GROUND_SIZE, 0.0f, GROUND_SIZE});
}

inline platform::NavMeshSource Wall() {
    return platform::NavMeshSource::Box(WALL_CENTER, WALL_SIZE,
                                        platform::NavMeshSourceKind::Obstacle);
}

inline void Courtyard(platform::NavMesh& mesh) {
    mesh.SetSources({Ground(), Wall()});
}

// The ground with `rows` x `rows` pillars (1 x 2 x 1) 4 units apart, the
// field centred on the origin: paths across it wind between them.
inline void PillarField(platform::NavMesh& mesh, int rows) {
    std::vector<platform::NavMeshSource> sources{Ground()};
    const float first = -2.0f * static_cast<float>(rows - 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            const platform::Vector3 at{
                first + 4.0f * static_cast<float>(i), 1.0f,
                first + 4.0f * static_cast<float>(j) + (i % 2 == 0 ? 0.0f : 1.5f)};
            sources.push_back(platform::NavMeshSource::Box(at, {1.0f, 2.0f, 1.0f},
                                                           platform::NavMeshSourceKind::Obstacle));
        }
    }
    mesh.SetSources(std::move(sources));
}

// Distance in the x-z plane from the wall's footprint (0 inside it).
inline float DistanceToWall(const platform::Vector3& p) {
    const float dx = std::max(std::abs(p.x - WALL_CENTER.x) - WALL_SIZE.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z - WALL_CENTER.z) - WALL_SIZE.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace scenes
