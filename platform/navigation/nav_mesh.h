#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_hit.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/nav_mesh_source.h"

namespace platform {

class World;
class NavMesh;
class JsonNode;

namespace detail {
struct NavMeshData;
// The backend behind a NavMesh, built first when due; for our own sources only.
NavMeshData* DataOf(NavMesh& mesh);
// The same without building: what the mesh holds now.
const NavMeshData* BuiltDataOf(const NavMesh& mesh);
}  // namespace detail

// The navigation mesh of a world, a service: `world.GetService<NavMesh>()` or
// `NavMesh::Of(world)`.
//
// Built from NavMeshSource values, gathered in this order: the sources given
// by code (AddSource, SetSources), the NavMeshGeometry boxes of the loaded
// scenes (enabled, on active entities, in creation order), then whatever the
// listeners of CollectingSources() add (in subscription order; static colliders
// that content marks walkable come in this way). A build is made when a scene
// load completes (after every creation and enable hook of the scene, so that
// everything the scene holds is in), and otherwise at the first query after
// the service was made or after the settings or the code's sources changed.
// The geometry is taken as static: scene boxes added, moved or removed later
// count from the next build.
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
    // Settings from content: a JSON object with any of the settings' members
    // (missing ones keep their current values). Malformed text or bad values
    // are logged and change nothing.
    bool LoadSettings(std::string_view jsonText);
    // The same from a node of a content file already parsed.
    bool LoadSettings(const JsonNode& settings);

    // The sources given by code; a change makes the next query rebuild.
    const std::vector<NavMeshSource>& Sources() const { return sources_; }
    void AddSource(NavMeshSource source);
    void SetSources(std::vector<NavMeshSource> sources);
    // Raised by every build after the code's and the scene's sources are in;
    // a listener appends its own. A listener that is not an Object holds its
    // ScopedConnection.
    Event<std::vector<NavMeshSource>&>& CollectingSources() { return collecting_; }
    // For sources that changed outside this service (a listener's colliders):
    // the next query rebuilds.
    void RequestRebuild() { due_ = true; }

    // Collects the geometry now and rebuilds. On failure (logged) the previous
    // mesh stays. A level without walkable geometry gives an empty mesh. A bad
    // source is logged and left out; the rest is built.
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
    // non-finite point, one more than 1e8 units out along an axis, or a
    // negative or non-finite distance is logged and finds nothing. The search
    // never looks past the mesh's bounds, so a huge distance costs no more
    // than the mesh's size.
    std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance,
                                             int areaMask = ALL_AREAS);

    // A path from `from` to `to`, both snapped onto the mesh within QueryExtents
    // of them. Fills `path` (its storage is reused) and returns true when a
    // path, complete or partial, was found; otherwise path.status is Invalid.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                       int areaMask = ALL_AREAS);

    // How far a point may lie from the mesh for paths and agents to snap it on
    // (half extents of a box): two agent radii sideways, one agent height up or
    // down.
    Vector3 QueryExtents() const;

  private:
    friend detail::NavMeshData* detail::DataOf(NavMesh& mesh);
    friend const detail::NavMeshData* detail::BuiltDataOf(const NavMesh& mesh);

    // The current mesh, building it when it is due; null without one.
    detail::NavMeshData* Current();

    World* world_;
    NavMeshBuildSettings settings_;
    std::vector<NavMeshSource> sources_;
    Event<std::vector<NavMeshSource>&> collecting_;
    std::unique_ptr<detail::NavMeshData> data_;
    std::uint64_t version_ = 0;
    bool due_ = true;
    ScopedConnection sceneLoaded_;
};

}  // namespace platform
