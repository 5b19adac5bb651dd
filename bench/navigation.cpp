// The navigation runtime's two hot paths beside the bare Detour calls they
// make, on the same mesh (a 50 x 50 ground with 10 x 10 pillars to wind
// between):
// - a path query: NavMesh::CalculatePath against findNearestPoly for both
//   ends, findPath and findStraightPath with the same extents and filter;
// - an agent step: NavMeshAgent::Step (which also keeps its entity's position
//   and rotation) against a bare path corridor doing findCorners and
//   movePosition towards the next corner.
// Both sides walk the same list of trips; an agent that arrives is sent on the
// next trip inside the timed loop, on both sides alike. On a shared machine
// compare medians of interleaved repetitions:
//   bench_navigation --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "bench/bare_detour_walker.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/navigation/detail/nav_mesh_data.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "scenes/navigation_scenes.h"

namespace {

using platform::NavMesh;
using platform::NavMeshAgent;
using platform::NavMeshPath;
using platform::Vector3;
namespace detail = platform::detail;

constexpr int PILLAR_ROWS = 10;
constexpr int TRIPS = 64;
constexpr std::size_t AGENTS = 32;
constexpr float STEP = 1.0f / 30.0f;
constexpr float SPEED = 3.5f;

struct Trip {
    Vector3 from;
    Vector3 to;
};

// Trips between points of the mesh far enough apart to cross the field.
std::vector<Trip> Trips(NavMesh& mesh) {
    platform::Random random(11);
    std::vector<Trip> trips;
    while (trips.size() < TRIPS) {
        const Vector3 a{random.Range(-24.0f, 24.0f), 0.0f, random.Range(-24.0f, 24.0f)};
        const Vector3 b{random.Range(-24.0f, 24.0f), 0.0f, random.Range(-24.0f, 24.0f)};
        const auto from = mesh.SamplePosition(a, 1.0f);
        const auto to = mesh.SamplePosition(b, 1.0f);
        if (!from || !to || Vector3::Distance(from->position, to->position) < 20.0f) continue;
        NavMeshPath path;
        if (!mesh.CalculatePath(from->position, to->position, path) ||
            path.status != platform::NavMeshPathStatus::Complete)
            continue;
        trips.push_back({from->position, to->position});
    }
    return trips;
}

struct Field {
    platform::World world;
    NavMesh& mesh = NavMesh::Of(world);
    std::vector<Trip> trips;
    Field() {
        scenes::PillarField(mesh, PILLAR_ROWS);
        mesh.Build();
        trips = Trips(mesh);
    }
};

void BM_PathQuery(benchmark::State& state) {
    Field field;
    NavMeshPath path;
    std::size_t i = 0;
    for (auto _ : state) {
        const Trip& trip = field.trips[i++ % field.trips.size()];
        benchmark::DoNotOptimize(field.mesh.CalculatePath(trip.from, trip.to, path));
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["polygons"] = field.mesh.PolygonCount();
}
BENCHMARK(BM_PathQuery);

void BM_PathQuery_BareDetour(benchmark::State& state) {
    Field field;
    detail::NavMeshData& data = *detail::DataOf(field.mesh);
    dtNavMeshQuery& query = *data.query;
    const dtQueryFilter& filter = data.allAreas;
    float extents[3];
    detail::ToDetour(field.mesh.QueryExtents(), extents);
    dtPolyRef polys[detail::MAX_PATH_POLYS];
    float corners[detail::MAX_PATH_POLYS * 3];
    std::size_t i = 0;
    for (auto _ : state) {
        const Trip& trip = field.trips[i++ % field.trips.size()];
        float from[3];
        float to[3];
        float start[3];
        float end[3];
        detail::ToDetour(trip.from, from);
        detail::ToDetour(trip.to, to);
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        query.findNearestPoly(from, extents, &filter, &startRef, start);
        query.findNearestPoly(to, extents, &filter, &endRef, end);
        int polyCount = 0;
        query.findPath(startRef, endRef, start, end, &filter, polys, &polyCount,
                       detail::MAX_PATH_POLYS);
        int cornerCount = 0;
        query.findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr,
                               &cornerCount, detail::MAX_PATH_POLYS);
        benchmark::DoNotOptimize(corners);
        benchmark::DoNotOptimize(cornerCount);
    }
}
BENCHMARK(BM_PathQuery_BareDetour);

// One agent step; the figure is per agent.
void BM_AgentStep(benchmark::State& state) {
    Field field;
    std::vector<NavMeshAgent*> agents;
    std::vector<std::size_t> trip(AGENTS);
    for (std::size_t a = 0; a < AGENTS; ++a) {
        trip[a] = a % field.trips.size();
        platform::Entity& entity = field.world.CreateEntity("agent");
        entity.GetTransform().SetPosition(field.trips[trip[a]].from);
        NavMeshAgent& agent = entity.AddComponent<NavMeshAgent>();
        agent.speed = SPEED;
        agent.SetDestination(field.trips[trip[a]].to);
        agents.push_back(&agent);
    }
    for (auto _ : state) {
        for (std::size_t a = 0; a < AGENTS; ++a) {
            NavMeshAgent& agent = *agents[a];
            agent.Step(STEP);
            if (!agent.HasPath()) {
                trip[a] = (trip[a] + 1) % field.trips.size();
                agent.SetDestination(field.trips[trip[a]].to);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(AGENTS));
}
BENCHMARK(BM_AgentStep);

void BM_AgentStep_BareDetour(benchmark::State& state) {
    Field field;
    bench::BareDetourWalker walker(*detail::DataOf(field.mesh), field.mesh.QueryExtents());
    std::vector<dtPathCorridor> corridors(AGENTS);
    std::vector<std::size_t> trip(AGENTS);
    for (std::size_t a = 0; a < AGENTS; ++a) {
        trip[a] = a % field.trips.size();
        walker.Start(corridors[a], field.trips[trip[a]].from);
        walker.Plan(corridors[a], field.trips[trip[a]].to);
    }
    for (auto _ : state) {
        for (std::size_t a = 0; a < AGENTS; ++a) {
            if (walker.Step(corridors[a], SPEED * STEP)) continue;
            trip[a] = (trip[a] + 1) % field.trips.size();
            walker.Plan(corridors[a], field.trips[trip[a]].to);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(AGENTS));
}
BENCHMARK(BM_AgentStep_BareDetour);

}  // namespace
