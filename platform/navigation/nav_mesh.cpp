/*
 * Gathers world geometry into a navigation mesh and answers nearest-point and path queries on it.
 * Changed settings or sources raise a due flag instead of building; the next query goes through
 * Current, which runs Build when the flag is up, while a finished scene load builds at once. Build
 * merges the sources, skips bad ones and, on success, replaces the mesh and raises the version
 * together. A pointer to the mesh data must be fetched again after anything that can build,
 * because a new mesh frees the old one.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_record.h"
#include "platform/navigation/detail/nav_mesh_builder.h"
#include "platform/navigation/detail/nav_mesh_data.h"
#include "platform/navigation/nav_mesh_geometry.h"

namespace platform {
namespace {

// Farthest a sampled point may lie from the origin along any axis.
constexpr float MAX_QUERY_REACH = 1e8f;
constexpr std::string_view NAV_SETTINGS_UNREADABLE = "NavMesh.LoadSettings: ";
constexpr std::string_view NAV_SOURCE_LEFT_OUT = "NavMesh.Build: source ";

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The polygon whose nearest point is nearest (straight line) to a centre.
// Ties keep the first polygon visited, which the mesh layout fixes.
class NearestPointQuery final : public dtPolyQuery {
  public:
    NearestPointQuery(const dtNavMeshQuery& query, const float* center)
        : query_(query), center_(center) {}

    // Detour hands over the polygons in batches, so the best one so far is kept in the members
    // from call to call.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs,
                 int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr)))
                continue;
            const float d = dtVdistSqr(center_, closest);
            // A ref of 0 means nothing was found yet; without that test the initial distance of 0
            // would beat every polygon.
            if (ref_ == 0 || d < distanceSqr_) {
                ref_ = refs[i];
                distanceSqr_ = d;
                dtVcopy(point_, closest);
            }
        }
    }

    dtPolyRef Ref() const { return ref_; }
    float DistanceSqr() const { return distanceSqr_; }
    const float* Point() const { return point_; }

  private:
    const dtNavMeshQuery& query_;
    // Borrowed: the caller's array must outlive the query object.
    const float* center_;
    dtPolyRef ref_ = 0;
    float distanceSqr_ = 0.0f;
    float point_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace

namespace detail {
// May run a build, which frees the data returned by earlier calls.
NavMeshData* DataOf(NavMesh& mesh) {
    return mesh.Current();
}
// Ignores the due flag, so the result can be null or older than the settings and sources.
const NavMeshData* BuiltDataOf(const NavMesh& mesh) {
    return mesh.data_.get();
}
}  // namespace detail

// The handler captures this. Its connection is the last member declared and so the first
// destroyed, before the data Build works on.
NavMesh::NavMesh(World& world) : world_(&world) {
    // Every creation and enable hook of the scene has run when this is raised,
    // so the scene's geometry is all there.
    sceneLoaded_ = world.SceneLoaded().Subscribe([this](const Scene&) { Build(); });
}

// Defined here because the unique_ptr member needs the complete NavMeshData type to delete it.
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Of(World& world) {
    return world.GetService<NavMesh>();
}

bool NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
    const std::string problem = settings.Problem();
    if (!problem.empty()) {
        Log::Error(problem + "; the navigation mesh settings are unchanged.");
        return false;
    }
    settings_ = settings;
    // Several changes in a row cost one build, made by the next query.
    due_ = true;
    return true;
}

bool NavMesh::LoadSettings(std::string_view jsonText) {
    // Reading into a copy of the current settings keeps the members the JSON omits, and a read
    // that fails halfway leaves settings_ untouched.
    NavMeshBuildSettings settings = settings_;
    if (const auto error = FromJson(jsonText, settings)) {
        Log::Error(std::string(NAV_SETTINGS_UNREADABLE) + error->ToString() +
                   "; the navigation mesh settings are unchanged.");
        return false;
    }
    return SetSettings(settings);
}

bool NavMesh::LoadSettings(const JsonNode& node) {
    NavMeshBuildSettings settings = settings_;
    if (const auto error = FromJsonNode(node, settings)) {
        Log::Error(std::string(NAV_SETTINGS_UNREADABLE) + error->ToString() +
                   "; the navigation mesh settings are unchanged.");
        return false;
    }
    return SetSettings(settings);
}

// The source is not checked here; Build reports a bad one and skips it.
void NavMesh::AddSource(NavMeshSource source) {
    sources_.push_back(std::move(source));
    due_ = true;
}

void NavMesh::SetSources(std::vector<NavMeshSource> sources) {
    sources_ = std::move(sources);
    due_ = true;
}

bool NavMesh::Build() {
    // Lowered before the work: a listener that queries the mesh while sources are collected gets
    // the present mesh instead of starting a nested build, and a failed build is not retried by
    // every query until something changes.
    due_ = false;
    // A copy, so that scene and listener sources do not pile up in sources_ from build to build.
    std::vector<NavMeshSource> sources = sources_;
    // Runs parallel to sources and gives the log its object; null for sources from code or
    // listeners.
    std::vector<const Object*> owners(sources.size(), nullptr);
    for (NavMeshGeometry* geometry : world_->FindAll<NavMeshGeometry>()) {
        if (!geometry->Enabled()) continue;
        std::optional<NavMeshSource> source = geometry->ToSource();
        if (!source) continue;
        sources.push_back(std::move(*source));
        owners.push_back(geometry);
    }
    collecting_.Invoke(sources);
    // Listeners lengthened sources alone. With 2 from code, 1 from the scene and 3 from listeners,
    // owners grows from 3 to 6.
    owners.resize(sources.size(), nullptr);

    detail::NavMeshInput input;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const NavMeshSource& source = sources[i];
        const std::string problem = source.Problem();
        if (!problem.empty()) {
            // The number counts the merged list: after 2 sources from code, the first scene box is
            // source 2.
            Log::Error(std::string(NAV_SOURCE_LEFT_OUT) + std::to_string(i) + ": " + problem +
                           "; it is left out of the navigation mesh.",
                       owners[i]);
            continue;
        }
        const bool walkable = source.kind == NavMeshSourceKind::Walkable;
        if (source.shape == NavMeshSource::Shape::Box) {
            input.AddBox(source.WorldCorners(), walkable);
        } else {
            input.AddMesh(source.vertices, source.triangles, source.localToWorld, walkable);
        }
    }
    std::string error;
    std::unique_ptr<detail::NavMeshData> built = detail::BuildNavMeshData(input, settings_, error);
    if (!built) {
        Log::Error("NavMesh.Build: " + error + "; the previous navigation mesh stays.");
        return false;
    }
    data_ = std::move(built);
    // Agents compare this number with the one they planned on to notice that their polygon
    // references are stale; a failed build leaves both mesh and number alone.
    ++version_;
    return true;
}

// After a failed build this is still the previous mesh, or null if none ever succeeded.
detail::NavMeshData* NavMesh::Current() {
    if (due_) Build();
    return data_.get();
}

int NavMesh::PolygonCount() {
    const detail::NavMeshData* data = Current();
    return data != nullptr ? data->polygonCount : 0;
}

int NavMesh::TileCount() {
    const detail::NavMeshData* data = Current();
    return data != nullptr ? data->tileCount : 0;
}

Vector3 NavMesh::QueryExtents() const {
    // The cell size is a lower bound for thin agents: radius 0.1 with cells of 0.3 gives 0.3, not
    // 0.2.
    const float across = std::max(2.0f * settings_.agentRadius, settings_.cellSize);
    return {across, settings_.agentHeight, across};
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vector3& point, float maxDistance,
                                                  int areaMask) {
    if (!IsFinite(point)) {
        Log::Error("NavMesh.SamplePosition: the point is not finite; nothing is found.");
        return std::nullopt;
    }
    // Squared distances from farther out overflow inside Detour's nearest-point
    // search.
    if (std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) > MAX_QUERY_REACH) {
        Log::Error("NavMesh.SamplePosition: the point lies more than " +
                   math::FloatToText(MAX_QUERY_REACH) + " units out; nothing is found.");
        return std::nullopt;
    }
    if (!(std::isfinite(maxDistance) && maxDistance >= 0.0f)) {
        Log::Error("NavMesh.SamplePosition: maxDistance must be finite and 0 or more (got " +
                   math::FloatToText(maxDistance) + "); nothing is found.");
        return std::nullopt;
    }
    detail::NavMeshData* data = Current();
    if (data == nullptr || data->polygonCount == 0) return std::nullopt;
    const dtQueryFilter filter =
        areaMask == ALL_AREAS ? data->allAreas : detail::FilterFor(areaMask);
    float center[3];
    detail::ToDetour(point, center);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float boxCenter[3];
    float boxHalf[3];
    if (!detail::ClipToMesh(*data, center, extents, boxCenter, boxHalf)) return std::nullopt;
    // Distances are measured from the original point, not the clipped box. On a mesh spanning x 0
    // to 10, a point at x 12 with distance 5 searches 7 to 10, yet the edge counts as 2 away.
    NearestPointQuery nearest(*data->query, center);
    data->query->queryPolygons(boxCenter, boxHalf, &filter, &nearest);
    // The box reaches farther at its corners than maxDistance: with 5, an offset of (4, 0, 4) is
    // inside the box but about 5.66 away, so it is refused.
    if (nearest.Ref() == 0 || nearest.DistanceSqr() > maxDistance * maxDistance)
        return std::nullopt;
    return NavMeshHit{detail::FromDetour(nearest.Point()), std::sqrt(nearest.DistanceSqr())};
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                            int areaMask) {
    // Reset first, so that every early return leaves an empty, invalid path.
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    if (!IsFinite(from) || !IsFinite(to)) {
        Log::Error("NavMesh.CalculatePath: the start or the end is not finite; no path.");
        return false;
    }
    detail::NavMeshData* data = Current();
    if (data == nullptr) return false;
    const dtQueryFilter filter =
        areaMask == ALL_AREAS ? data->allAreas : detail::FilterFor(areaMask);
    dtNavMeshQuery& query = *data->query;

    float fromPoint[3];
    float toPoint[3];
    float extents[3];
    detail::ToDetour(from, fromPoint);
    detail::ToDetour(to, toPoint);
    detail::ToDetour(QueryExtents(), extents);
    float start[3];
    float end[3];
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    // On a mesh without tiles the inverted bounds make both lookups give 0, so no separate check
    // for emptiness is needed.
    startRef = detail::FindNearestPoly(*data, fromPoint, extents, filter, start);
    endRef = detail::FindNearestPoly(*data, toPoint, extents, filter, end);
    if (startRef == 0 || endRef == 0) return false;

    dtPolyRef polys[detail::MAX_PATH_POLYS];
    int polyCount = 0;
    if (dtStatusFailed(query.findPath(startRef, endRef, start, end, &filter, polys, &polyCount,
                                      detail::MAX_PATH_POLYS)) ||
        polyCount == 0)
        return false;
    // When the end cannot be reached, findPath still succeeds with a route to the polygon nearest
    // to it, so the last polygon tells the two cases apart.
    const bool partial = polys[polyCount - 1] != endRef;
    // Pulls the end onto the last polygon reached; otherwise the straight path would aim at a
    // point outside the corridor.
    if (partial) query.closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    float corners[detail::MAX_PATH_POLYS * 3];
    int cornerCount = 0;
    // Reduces the polygon corridor to its turning points, start and end included; corner flags and
    // polygons are not needed here.
    query.findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                           detail::MAX_PATH_POLYS);
    path.corners.resize(static_cast<std::size_t>(cornerCount));
    for (std::size_t i = 0; i < path.corners.size(); ++i)
        path.corners[i] = detail::FromDetour(&corners[i * 3]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace platform
