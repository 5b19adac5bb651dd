#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/matrix4.h"
#include "platform/math/vector3.h"
#include "platform/navigation/detail/nav_mesh_data.h"
#include "platform/navigation/nav_mesh_build_settings.h"

namespace platform::detail {

// World-space triangles that the mesh is built from, each marked as possible
// ground or as an obstacle.
class NavMeshInput {
  public:
    // Corners indexed as NavMeshSource::WorldCorners gives them.
    void AddBox(const std::array<Vector3, 8>& corners, bool walkable);
    // World-space triangles, kept as wound (degenerate ones are dropped).
    void AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                 const Matrix4& localToWorld, bool walkable);

    bool Empty() const { return triangles_.empty(); }
    std::size_t TriangleCount() const { return walkable_.size(); }
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    const std::vector<bool>& Walkable() const { return walkable_; }

  private:
    // Wound so that Recast's normal points along `outward`.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward,
                     bool walkable);
    void PushTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<bool> walkable_;
};

// Builds a tiled mesh. Fills `error` and returns null when the build fails; an
// input without ground gives a mesh without tiles.
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshInput& input,
                                              const NavMeshBuildSettings& settings,
                                              std::string& error);

}  // namespace platform::detail
