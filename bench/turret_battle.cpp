// The turret battle with every real part: body and cannon controllers, deploy
// animations, recoil, ExampleWeapons and their homing bullets against Enemies,
// on the 3D physics runtime. Reports frames per second on one core, the share
// of the frame spent in the physics backend (its step plus every query the
// gameplay makes), and how the frame cost grows with the number of turrets.
//
// Also one bullet's per-frame step beside the one backend ray it casts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "tests/turret/full_cycle_scene.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/turret_physics.h"

namespace turret {
namespace {

using platform::Vector3;
using platform::World;

// `turrets` turrets on a square grid 30 units apart, 20 enemies per turret
// walking across the field in random directions; they never die, so bullets
// keep flying for the whole run.
void BM_Battle(benchmark::State& state) {
    const int turrets = static_cast<int>(state.range(0));
    const int enemies = 20 * turrets;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(turrets))));
    const float extent = static_cast<float>(side) * 30.0f;
    platform::CaptureLogSink quiet;
    World world;
    world.SetSeed(1);
    scene::MakeCamera(world, {extent / 2.0f, 40.0f, extent / 2.0f});
    const scene::Assets assets = scene::MakeAssets(world, Mode::game3D, 0.2f);
    LessLifeTargetingPriority priority;
    for (int i = 0; i < turrets; ++i) {
        const Vector3 at{static_cast<float>(i % side) * 30.0f, 0.0f,
                         static_cast<float>(i / side) * 30.0f};
        scene::MakeTurret(world, assets, at).targetPriority = &priority;
    }
    platform::Random& random = world.GetRandom();
    for (int i = 0; i < enemies; ++i) {
        const Vector3 at{random.Range(-20.0f, extent), 0.5f, random.Range(-20.0f, extent)};
        Enemy& e = scene::MakeEnemy(world, Mode::game3D, at, 3.0f, 1e9f);
        e.GetTransform().SetLocalEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
    }
    platform::Physics& physics = platform::Physics::Of(world);
    world.RemoveSystem(&physics);  // stepped by hand below, to time it apart
    constexpr float DT = 0.02f;
    for (int i = 0; i < 100; ++i) {
        world.Step(DT);
        physics.Step(DT);
    }
    physics::QueryTiming& timing = physics::Timing();
    timing = {};
    timing.enabled = true;
    double frameSeconds = 0.0;
    double stepSeconds = 0.0;
    std::size_t bullets = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(DT);
        const auto afterFrame = Clock::now();
        physics.Step(DT);
        const auto end = Clock::now();
        frameSeconds += std::chrono::duration<double>(end - start).count();
        stepSeconds += std::chrono::duration<double>(end - afterFrame).count();
        state.PauseTiming();
        bullets += world.FindObjectsOfType<AbstractExampleBullet>().size();
        state.ResumeTiming();
    }
    timing.enabled = false;
    const double frames = static_cast<double>(state.iterations());
    const double backend = stepSeconds + timing.seconds;
    state.counters["fps"] = frames / frameSeconds;
    state.counters["frame_ms"] = 1000.0 * frameSeconds / frames;
    state.counters["backend_share"] = backend / frameSeconds;
    state.counters["logic_per_backend"] = (frameSeconds - backend) / backend;
    state.counters["queries_per_frame"] = static_cast<double>(timing.queries) / frames;
    state.counters["bullets_in_flight"] = static_cast<double>(bullets) / frames;
    state.counters["us_per_turret"] = 1e6 * frameSeconds / frames / turrets;
}
BENCHMARK(BM_Battle)
    ->ArgName("turrets")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// ---- one bullet ----

struct BulletRig {
    platform::CaptureLogSink quiet;
    World world;
    scene::Assets assets;
    ExampleBullet3D* bullet = nullptr;
    BulletRig() {
        world.SetSeed(2);
        scene::MakeCamera(world, {0.0f, 0.0f, 0.0f});
        assets = scene::MakeAssets(world, Mode::game3D);
        // A crowd around the bullet's way for the ray's broadphase to sort through.
        platform::Random& random = world.GetRandom();
        for (int i = 0; i < 200; ++i)
            scene::MakeEnemy(
                world, Mode::game3D,
                {random.Range(-40.0f, 40.0f), random.Range(-5.0f, 5.0f), random.Range(5.0f, 80.0f)},
                0.0f, 1e9f);
        Enemy& target = scene::MakeEnemy(world, Mode::game3D, {0.0f, 30.0f, 90.0f}, 0.0f, 1e9f);
        world.Step(0.02);
        const auto* prefab = static_cast<const ExampleBullet3D*>(assets.weapon->bullet.TryGet());
        bullet = &world.Instantiate(*prefab, Vector3{0.0f, 0.0f, 0.0f},
                                    platform::Quaternion::Identity());
        bullet->Shoot({0.0f, 0.0f, 30.0f}, target.GetTransform(), {0.0f, 0.2f, 0.0f});
        // Through a frame, so that the bullet's colliders are in the backend.
        world.Step(0.02);
    }
};

void BM_BulletStep(benchmark::State& state) {
    BulletRig rig;
    ExampleBullet3D& b = *rig.bullet;
    // Outside a frame the frame time is that of the last frame; put the bullet
    // back each time so that every step flies the same stretch.
    const Vector3 start = b.GetTransform().Position();
    for (auto _ : state) {
        b.GetTransform().SetPosition(start);
        b.OnUpdate();
    }
}
BENCHMARK(BM_BulletStep);

void BM_BulletBareRay(benchmark::State& state) {
    BulletRig rig;
    platform::Physics& physics = platform::Physics::Of(rig.world);
    const Vector3 start = rig.bullet->GetTransform().Position();
    const float length = 2.0f * rig.bullet->Radius();
    for (auto _ : state) {
        rig.bullet->GetTransform().SetPosition(start);
        benchmark::DoNotOptimize(physics.Raycast(start, rig.bullet->GetTransform().Forward(),
                                                 length, scene::SolidLayers()));
    }
}
BENCHMARK(BM_BulletBareRay);

}  // namespace
}  // namespace turret
