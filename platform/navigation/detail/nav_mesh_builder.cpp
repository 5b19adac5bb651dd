// Building the navigation mesh.
//
// Problem: turn a level's boxes (ground and obstacles) into polygons an agent's
// centre may stand on, such that paths over them keep one agent radius from
// every wall and pass only where the agent's height fits and its step reaches.
//
// Algorithm: the usual voxel pipeline, one square tile at a time. Triangles
// are rasterised into columns of solid spans; a span's top is walkable when it
// came from an upward ground face no steeper than the slope limit. Obstacle
// faces are solid but never walkable, and where an obstacle stands on the
// ground the merged span takes the obstacle's top, so the ground under it is
// lost too. Spans without head room, ledges, and everything within one radius
// of a wall are dropped; the remaining cells are grouped into regions,
// traced into contours and triangulated into convex polygons, with a height
// detail mesh on top. Each tile reads a border of cells around it so that
// neighbouring tiles agree on their shared edges.
//
// Assumptions: the level is static during a build; coordinates are y-up. The
// voxel grid is anchored at the world origin (x, z in whole cells, y in whole
// cell heights lifted by a thousandth of a cell), so the same box gives the
// same polygons wherever the rest of the level extends, and ground at a
// multiple of the cell height is met to within that thousandth.
//
// Data: the input keeps one vertex list with three indices per triangle; the
// output is a Detour tiled mesh plus its query object.
#include "platform/navigation/detail/nav_mesh_builder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {
namespace {

// A voxel count from a length: lengths that are whole multiples of the cell
// (0.4 over 0.1) must not lose a cell to rounding.
constexpr float CELL_ROUNDING = 1e-4f;
// How far, in cells, the voxel grid's floor sits above a cell boundary.
constexpr float GRID_LIFT = 1e-3f;
// Detour packs tile, polygon and salt bits into 32; the salt needs at least 10.
constexpr int REF_BITS = 22;
constexpr int MAX_TILE_BITS = 14;
// Region merging and contour tracing, in cells; the common defaults.
constexpr int MERGE_REGION_AREA = 400;
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
constexpr float MAX_EDGE_LENGTH = 12.0f;  // world units
constexpr int VERTS_PER_POLY = 6;
constexpr float DETAIL_SAMPLE_CELLS = 6.0f;
constexpr unsigned short WALKABLE_FLAG = 1u << 0;  // the flag bit of area 0

// Recast's triangle normal (what its slope test sees).
Vector3 RecastNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 e0 = b - a;
    const Vector3 e1 = c - a;
    return {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
}

// Recast reports failures through its context; they are collected as text.
class BuildContext final : public rcContext {
  public:
    BuildContext() : rcContext(true) {}
    const std::string& Errors() const { return errors_; }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, static_cast<std::size_t>(std::max(len, 0)));
    }

  private:
    std::string errors_;
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

struct Bounds {
    float min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float max[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest()};
    void Add(const float* v) {
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], v[i]);
            max[i] = std::max(max[i], v[i]);
        }
    }
};

// What every tile shares.
struct TileJob {
    const NavMeshInput* input = nullptr;
    std::vector<unsigned char> areas;  // per triangle
    std::vector<Bounds> triangleBounds;
    rcConfig config{};
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float top = 0.0f;
    // Polygon references hold this many per tile; a tile with more is refused.
    int maxPolysPerTile = 0;
};

// Counts far beyond any grid are held at a bound instead of overflowing int.
constexpr double MAX_CELLS = 1e9;
int CellsCeil(float length, float cell) {
    const double cells = std::ceil(static_cast<double>(length / cell - CELL_ROUNDING));
    return static_cast<int>(std::clamp(cells, -MAX_CELLS, MAX_CELLS));
}
int CellsFloor(float length, float cell) {
    const double cells = std::floor(static_cast<double>(length / cell + CELL_ROUNDING));
    return static_cast<int>(std::clamp(cells, -MAX_CELLS, MAX_CELLS));
}

// Builds one tile's data; null when the tile holds no polygon or on failure
// (then `ctx` has the error).
unsigned char* BuildTile(const TileJob& job, int tx, int tz, BuildContext& ctx, int& dataSize) {
    rcConfig cfg = job.config;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = job.origin[0] + static_cast<float>(tx) * tileWidth - border;
    cfg.bmin[1] = job.origin[1];
    cfg.bmin[2] = job.origin[2] + static_cast<float>(tz) * tileWidth - border;
    cfg.bmax[0] = job.origin[0] + static_cast<float>(tx + 1) * tileWidth + border;
    cfg.bmax[1] = job.top;
    cfg.bmax[2] = job.origin[2] + static_cast<float>(tz + 1) * tileWidth + border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return nullptr;

    // Only the triangles over the tile and its border.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const std::vector<int>& all = job.input->Triangles();
    for (std::size_t t = 0; t < job.triangleBounds.size(); ++t) {
        const Bounds& b = job.triangleBounds[t];
        if (b.max[0] < cfg.bmin[0] || b.min[0] > cfg.bmax[0] || b.max[2] < cfg.bmin[2] ||
            b.min[2] > cfg.bmax[2])
            continue;
        tris.insert(tris.end(), all.begin() + static_cast<std::ptrdiff_t>(t * 3),
                    all.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
        areas.push_back(job.areas[t]);
    }
    if (tris.empty()) return nullptr;
    const std::vector<float>& verts = job.input->Vertices();
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb))
        return nullptr;

    // No low-obstacle filter: an obstacle is never walkable, however low.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return nullptr;
    solid.reset();
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
        return nullptr;
    if (!rcBuildDistanceField(&ctx, *compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    if (contours->nconts == 0) return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
    if (polys->npolys == 0) return nullptr;
    if (polys->npolys > job.maxPolysPerTile) {
        ctx.log(RC_LOG_ERROR,
                "a tile holds more polygons than the mesh can tell apart; lower "
                "tileSize");
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return nullptr;

    for (int i = 0; i < polys->npolys; ++i) {
        polys->areas[i] = 0;
        polys->flags[i] = WALKABLE_FLAG;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        ctx.log(RC_LOG_ERROR, "a tile's polygons could not be packed (too many vertices)");
        return nullptr;
    }
    return data;
}

}  // namespace

void NavMeshInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                               const Vector3& outward, bool walkable) {
    const Vector3 n = RecastNormal(a, b, c);
    if (n.SqrMagnitude() <= 1e-12f) return;  // an edge of a flat box
    if (Vector3::Dot(n, outward) < 0.0f) {
        PushTriangle(a, c, b, walkable);
    } else {
        PushTriangle(a, b, c, walkable);
    }
}

void NavMeshInput::PushTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                bool walkable) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3* v : {&a, &b, &c}) {
        vertices_.push_back(v->x);
        vertices_.push_back(v->y);
        vertices_.push_back(v->z);
    }
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
    walkable_.push_back(walkable);
}

void NavMeshInput::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                           const Matrix4& localToWorld, bool walkable) {
    std::vector<Vector3> world;
    world.reserve(vertices.size());
    for (const Vector3& v : vertices)
        world.push_back(localToWorld.MultiplyPoint3x4(v));
    // A mirroring placement turns the winding over; the facing must not change.
    const bool mirrored = localToWorld.Determinant() < 0.0f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3& a = world[static_cast<std::size_t>(triangles[t])];
        const Vector3& b = world[static_cast<std::size_t>(triangles[t + 1])];
        const Vector3& c = world[static_cast<std::size_t>(triangles[t + 2])];
        if (RecastNormal(a, b, c).SqrMagnitude() <= 1e-12f) continue;
        if (mirrored) {
            PushTriangle(a, c, b, walkable);
        } else {
            PushTriangle(a, b, c, walkable);
        }
    }
}

void NavMeshInput::AddBox(const std::array<Vector3, 8>& corners, bool walkable) {
    Vector3 center;
    for (const Vector3& c : corners)
        center += c;
    center *= 0.125f;
    // Each face by its axis bit and side; the quad's corners go round the face.
    struct Face {
        unsigned axis;
        bool positive;
    };
    for (const Face face : {Face{1, false}, Face{1, true}, Face{2, false}, Face{2, true},
                            Face{4, false}, Face{4, true}}) {
        const unsigned fixed = face.positive ? face.axis : 0u;
        const unsigned u = face.axis == 1 ? 2u : 1u;
        const unsigned v = face.axis == 4 ? 2u : 4u;
        const Vector3& p0 = corners[fixed];
        const Vector3& p1 = corners[fixed | u];
        const Vector3& p2 = corners[fixed | u | v];
        const Vector3& p3 = corners[fixed | v];
        Vector3 outward = (p0 + p1 + p2 + p3) * 0.25f - center;
        if (outward.SqrMagnitude() <= 1e-10f) {
            // A flat box: both faces lie in one plane, which is ground seen
            // from above.
            outward = RecastNormal(p0, p1, p2);
            if (outward.y < 0.0f) outward = -outward;
        }
        AddTriangle(p0, p1, p2, outward, walkable);
        AddTriangle(p0, p2, p3, outward, walkable);
    }
}

std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshInput& input,
                                              const NavMeshBuildSettings& settings,
                                              std::string& error) {
    auto data = std::make_unique<NavMeshData>();
    data->mesh.reset(dtAllocNavMesh());
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->mesh || !data->query) {
        error = "out of memory";
        return nullptr;
    }

    TileJob job;
    job.input = &input;
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    rcConfig& cfg = job.config;
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    cfg.walkableHeight = std::max(3, CellsCeil(settings.agentHeight, ch));
    cfg.walkableClimb = CellsFloor(settings.agentMaxClimb, ch);
    cfg.walkableRadius = CellsCeil(settings.agentRadius, cs);
    cfg.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / cs);
    cfg.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = MERGE_REGION_AREA;
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = DETAIL_SAMPLE_CELLS * cs;
    cfg.detailSampleMaxError = ch;

    Bounds bounds;
    const std::vector<float>& verts = input.Vertices();
    const std::vector<int>& tris = input.Triangles();
    const float walkableCos = std::cos(settings.agentMaxSlope * math::DEG2RAD);
    bool anyGround = false;
    for (std::size_t t = 0; t < input.TriangleCount(); ++t) {
        Bounds tb;
        const float* v[3];
        for (std::size_t k = 0; k < 3; ++k) {
            v[k] = &verts[static_cast<std::size_t>(tris[t * 3 + k]) * 3];
            tb.Add(v[k]);
            bounds.Add(v[k]);
        }
        job.triangleBounds.push_back(tb);
        unsigned char area = RC_NULL_AREA;
        if (input.Walkable()[t]) {
            const Vector3 n = RecastNormal(FromDetour(v[0]), FromDetour(v[1]), FromDetour(v[2]));
            if (n.y > walkableCos * n.Magnitude()) area = RC_WALKABLE_AREA;
        }
        anyGround = anyGround || area == RC_WALKABLE_AREA;
        job.areas.push_back(area);
    }

    // Anchored grid: whole cells from the world origin.
    const float tileWidth = static_cast<float>(cfg.tileSize) * cs;
    int tilesX = 0;
    int tilesZ = 0;
    if (anyGround) {
        job.origin[0] = std::floor(bounds.min[0] / cs) * cs;
        // Recast rounds a span's top up to whole cells from the grid's floor,
        // and 0.1 / 0.1 in single precision can land just above 1: lifting the
        // floor by a sliver of a cell keeps ground on a cell boundary there.
        job.origin[1] = std::floor(bounds.min[1] / ch) * ch - ch + ch * GRID_LIFT;
        job.origin[2] = std::floor(bounds.min[2] / cs) * cs;
        job.top = bounds.max[1] + settings.agentHeight + ch;
        if (CellsCeil(job.top - job.origin[1], ch) >= RC_SPAN_MAX_HEIGHT) {
            error = "the level is too tall for the cell height";
            return nullptr;
        }
        const double acrossX =
            std::ceil((static_cast<double>(bounds.max[0]) - static_cast<double>(job.origin[0])) /
                      static_cast<double>(tileWidth));
        const double acrossZ =
            std::ceil((static_cast<double>(bounds.max[2]) - static_cast<double>(job.origin[2])) /
                      static_cast<double>(tileWidth));
        if (std::max(acrossX, 1.0) * std::max(acrossZ, 1.0) >
            static_cast<double>(1 << MAX_TILE_BITS)) {
            error = "the level needs more tiles than a mesh holds; raise tileSize or cellSize";
            return nullptr;
        }
        tilesX = std::max(1, static_cast<int>(acrossX));
        tilesZ = std::max(1, static_cast<int>(acrossZ));
    }

    const unsigned tiles = dtNextPow2(static_cast<unsigned>(std::max(1, tilesX * tilesZ)));
    const unsigned tileBits = dtIlog2(tiles);
    dtNavMeshParams params{};
    rcVcopy(params.orig, job.origin);
    params.tileWidth = tileWidth;
    params.tileHeight = tileWidth;
    params.maxTiles = static_cast<int>(tiles);
    params.maxPolys = 1 << (REF_BITS - static_cast<int>(tileBits));
    job.maxPolysPerTile = params.maxPolys;
    if (dtStatusFailed(data->mesh->init(&params))) {
        error = "the mesh could not be set up";
        return nullptr;
    }

    BuildContext ctx;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            int size = 0;
            unsigned char* tile = BuildTile(job, tx, tz, ctx, size);
            if (!ctx.Errors().empty()) {
                dtFree(tile);
                error = ctx.Errors();
                return nullptr;
            }
            if (tile == nullptr) continue;
            if (dtStatusFailed(data->mesh->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile);
                error = "a tile could not be added to the mesh";
                return nullptr;
            }
        }
    }

    const dtNavMesh& mesh = *data->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile == nullptr || tile->header == nullptr) continue;
        ++data->tileCount;
        data->polygonCount += tile->header->polyCount;
        for (int k = 0; k < 3; ++k) {
            data->bmin[k] = std::min(data->bmin[k], tile->header->bmin[k]);
            data->bmax[k] = std::max(data->bmax[k], tile->header->bmax[k]);
        }
    }
    if (dtStatusFailed(data->query->init(data->mesh.get(), MAX_SEARCH_NODES))) {
        error = "the query could not be set up";
        return nullptr;
    }
    data->allAreas = FilterFor(-1);
    return data;
}

}  // namespace platform::detail
