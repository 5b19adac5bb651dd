// Two ambient behaviours of a level beside the bare work they stand on:
// - 1,000 `Rotation` spinners: a frame of the world (the frame loop, each
//   spinner's step and its transform's change) against a plain loop of the
//   same quaternion updates (local rotation times the frame's Euler turn,
//   normalised) over 1,000 quaternions;
// - 200 wandering characters (`Controller` with its navigation agent and
//   animation state machine) on the pillar field of bench/navigation.cpp: a
//   frame of the world divided by the characters, against the bare Detour agent
//   step (a path corridor's findCorners and movePosition, and a new plan on
//   arrival) of bench/navigation.cpp, per agent, over the same spots.
// The wanderers stand about a second at each spot, as in a level; the bare
// agents walk all the time, so the ratio is an upper bound of the overhead.
// On a shared machine compare medians of interleaved repetitions:
//   bench_level --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "bench/bare_detour_walker.h"
#include "level/controller.h"
#include "level/rotation.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_builder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/navigation/detail/nav_mesh_data.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "scenes/navigation_scenes.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
namespace detail = platform::detail;

constexpr int SPINNERS = 1000;
constexpr double SPIN_FRAME = 1.0 / 60.0;

Vector3 SpinOf(int i) {
    return {static_cast<float>(i % 7) * 10.0f, 90.0f, static_cast<float>(i % 5) * -15.0f};
}

void BM_Spinners_1000(benchmark::State& state) {
    platform::World world;
    for (int i = 0; i < SPINNERS; ++i)
        world.CreateEntity("spinner").AddComponent<level::Rotation>().axisRotation = SpinOf(i);
    world.Step(SPIN_FRAME);  // starts
    for (auto _ : state)
        world.Step(SPIN_FRAME);
    state.SetItemsProcessed(state.iterations() * SPINNERS);
}
BENCHMARK(BM_Spinners_1000);

void BM_Spinners_1000_BareQuaternionLoop(benchmark::State& state) {
    std::vector<Quaternion> rotations(SPINNERS, Quaternion::Identity());
    std::vector<Vector3> spins;
    for (int i = 0; i < SPINNERS; ++i)
        spins.push_back(SpinOf(i));
    const auto dt = static_cast<float>(SPIN_FRAME);
    for (auto _ : state) {
        for (std::size_t i = 0; i < rotations.size(); ++i)
            rotations[i] = (rotations[i] * Quaternion::Euler(spins[i] * dt)).Normalized();
        benchmark::DoNotOptimize(rotations.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SPINNERS);
}
BENCHMARK(BM_Spinners_1000_BareQuaternionLoop);

constexpr int PILLAR_ROWS = 10;
constexpr std::size_t WANDERERS = 200;
constexpr std::size_t SPOTS_EACH = 4;
constexpr float STEP = 1.0f / 30.0f;
constexpr float SPEED = 3.5f;

// Spots on the mesh, drawn once and shared by both sides.
std::vector<Vector3> Spots(platform::NavMesh& mesh, std::size_t count) {
    platform::Random random(23);
    std::vector<Vector3> spots;
    while (spots.size() < count) {
        const Vector3 p{random.Range(-24.0f, 24.0f), 0.0f, random.Range(-24.0f, 24.0f)};
        if (const auto hit = mesh.SamplePosition(p, 1.0f)) spots.push_back(hit->position);
    }
    return spots;
}

struct Field {
    platform::CaptureLogSink quiet;
    platform::World world;
    platform::NavMesh& mesh = platform::NavMesh::Of(world);
    std::vector<Vector3> spots;
    Field() {
        scenes::PillarField(mesh, PILLAR_ROWS);
        mesh.Build();
        spots = Spots(mesh, WANDERERS * SPOTS_EACH);
    }
};

void BM_Wanderers_200_PerCharacter(benchmark::State& state) {
    Field field;
    platform::AnimatorControllerBuilder b("Wanderer");
    b.AddBool("idle").AddBool("move");
    auto layer = b.AddLayer("Base Layer");
    layer.AddState("Idle").Loop(true);
    layer.AddState("Walk").Loop(true);
    layer.AddTransition("Idle", "Walk").When("move", platform::AnimatorConditionMode::True);
    layer.AddTransition("Walk", "Idle").When("idle", platform::AnimatorConditionMode::True);
    const std::unique_ptr<platform::AnimatorController> walk = std::move(b.Build().controller);
    for (std::size_t w = 0; w < WANDERERS; ++w) {
        std::vector<platform::Transform*> spots;
        for (std::size_t s = 0; s < SPOTS_EACH; ++s) {
            platform::Entity& spot = field.world.CreateEntity("spot");
            spot.GetTransform().SetPosition(field.spots[w * SPOTS_EACH + s]);
            spots.push_back(&spot.GetTransform());
        }
        platform::Entity& e = field.world.CreateEntity("wanderer");
        e.GetTransform().SetPosition(field.spots[w * SPOTS_EACH]);
        e.AddComponent<platform::NavMeshAgent>().speed = SPEED;
        e.AddComponent<platform::Animator>().controller = walk.get();
        auto& controller = e.AddComponent<level::Controller>();
        for (platform::Transform* spot : spots)
            controller.moveSpots.emplace_back(spot);
    }
    field.world.Run(30, STEP);  // everyone under way
    for (auto _ : state)
        field.world.Step(STEP);
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(WANDERERS));
}
BENCHMARK(BM_Wanderers_200_PerCharacter);

void BM_Wanderers_200_BareDetourAgentStep(benchmark::State& state) {
    Field field;
    bench::BareDetourWalker walker(*detail::DataOf(field.mesh), field.mesh.QueryExtents());
    std::vector<dtPathCorridor> corridors(WANDERERS);
    std::vector<std::size_t> spot(WANDERERS, 0);
    platform::Random random(5);
    const auto next = [&](std::size_t w) {
        spot[w] = static_cast<std::size_t>(random.Range(0, static_cast<int>(SPOTS_EACH)));
        return field.spots[w * SPOTS_EACH + spot[w]];
    };
    for (std::size_t w = 0; w < WANDERERS; ++w) {
        walker.Start(corridors[w], field.spots[w * SPOTS_EACH]);
        walker.Plan(corridors[w], next(w));
    }
    for (auto _ : state) {
        for (std::size_t w = 0; w < WANDERERS; ++w)
            if (!walker.Step(corridors[w], SPEED * STEP)) walker.Plan(corridors[w], next(w));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(WANDERERS));
}
BENCHMARK(BM_Wanderers_200_BareDetourAgentStep);

}  // namespace
