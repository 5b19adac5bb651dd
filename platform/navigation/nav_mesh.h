#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/event.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_hit.h"
#include "platform/navigation/nav_mesh_path.h"

namespace platform {

class World;
class NavMeshAgent;
class NavMesh;

namespace detail {
struct NavMeshData;
// The backend behind a NavMesh (built when due); for our own sources only.
NavMeshData* DataOf(NavMesh& mesh);
}  // namespace detail

// The navigation mesh of a world, a service: `world.GetService<NavMesh>()` or
// `NavMesh::Of(world)`.
//
// Built from the NavMeshGeometry boxes of the loaded scenes (enabled, on active
// entities, in creation order): when a scene load completes (after every
// creation and enable hook of the scene, so that everything the scene holds is
// in), and otherwise at the first query after the service was made or after
// the settings changed. The geometry is taken as static: boxes added, moved or
// removed later count from the next Build().
//
// Queries take world-space points. Every polygon of the mesh is in area 0
// ("Walkable"); an area mask selects areas by bit, ALL_AREAS takes every one.
// The service is deterministic: the same geometry and settings give the same
// mesh and the same answers. Main thread only.
class NavMesh {
  public:
    static constexpr int ALL_AREAS = -1;
    static constexpr int WALKABLE_AREA = 0;

    explicit NavMesh(World& world);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& Of(World& world);

    const NavMeshBuildSettings& Settings() const { return settings_; }
    // Bad settings are refused with a logged error (the current ones stay);
    // good ones apply from the next build, which the next query makes.
    bool SetSettings(const NavMeshBuildSettings& settings);

    // Collects the geometry now and rebuilds. On failure (logged) the previous
    // mesh stays. A level without walkable geometry gives an empty mesh.
    bool Build();
    // Whether a mesh exists now (no build is made to answer).
    bool IsBuilt() const { return data_ != nullptr; }
    // Of the current mesh, built first when due.
    int PolygonCount();
    int TileCount();
    // Raised by every build; agents re-plan their paths on the new mesh.
    std::uint64_t BuildVersion() const { return version_; }

    // The nearest point of the mesh to `point` within `maxDistance` (straight
    // line), over the areas of the mask; none when there is no such point. A
    // non-finite point or a negative or non-finite distance is logged and
    // finds nothing.
    std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance,
                                             int areaMask = ALL_AREAS);

    // A path from `from` to `to`, both snapped onto the mesh within QueryExtents
    // of them. Fills `path` (its storage is reused) and returns true when a
    // path, complete or partial, was found; otherwise path.status is Invalid.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                       int areaMask = ALL_AREAS);

    // How far a point may lie from the mesh for paths and agents to snap it on:
    // two agent radii across, one agent height up or down.
    Vector3 QueryExtents() const;

  private:
    friend class NavMeshAgent;
class NavMesh;
    friend detail::NavMeshData* detail::DataOf(NavMesh& mesh);

    // The current mesh, building it when it is due; null without one.
    detail::NavMeshData* Current();

    World* world_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<detail::NavMeshData> data_;
    std::uint64_t version_ = 0;
    bool due_ = true;
    ScopedConnection sceneLoaded_;
};

}  // namespace platform
