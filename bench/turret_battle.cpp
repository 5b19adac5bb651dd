// The turret battle with every real part: body and cannon controllers, deploy
// animations, recoil, ExampleWeapons and their homing bullets against Enemies,
// on the 3D physics runtime. Reports frames per second on one core, the share
// of the frame spent in the physics backend (its step plus every query the
// gameplay makes), and how the frame cost grows with the number of turrets.
//
// Also one bullet's per-frame step beside the one backend ray it casts.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/debug_line_recorder.h"
#include "scenes/turret_battle_scene.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/ping_pong_movement.h"
#include "turret/turret_physics.h"

namespace turret {
namespace {

using platform::Vector3;
using platform::World;

// `turrets` turrets on a square grid 30 units apart, 20 enemies per turret
// walking to and fro across the field in random directions; they never die, so
// bullets keep flying for the whole run. The physics step is taken out of the
// world's systems and stepped by hand, to time it apart. Built and run through
// 100 frames, so that every size starts timing in the same phase of the battle.
struct Battle {
    static constexpr float DT = 0.02f;

    platform::CaptureLogSink quiet;
    World world;
    scenes::Assets assets;  // the templates the turrets copy from, for the whole run
    LessLifeTargetingPriority priority;
    platform::Physics* physics = nullptr;
    int turrets = 0;

    explicit Battle(int turretCount) : turrets(turretCount) {
        const int enemies = 20 * turrets;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(turrets))));
        const float extent = static_cast<float>(side) * 30.0f;
        world.SetSeed(1);
        scenes::MakeCamera(world, {extent / 2.0f, 40.0f, extent / 2.0f});
        assets = scenes::MakeAssets(world, Mode::game3D, 0.2f);
        for (int i = 0; i < turrets; ++i) {
            const Vector3 at{static_cast<float>(i % side) * 30.0f, 0.0f,
                             static_cast<float>(i / side) * 30.0f};
            scenes::MakeTurret(world, assets, at).targetPriority = &priority;
        }
        platform::Random& random = world.GetRandom();
        for (int i = 0; i < enemies; ++i) {
            const Vector3 at{random.Range(-20.0f, extent), 0.5f, random.Range(-20.0f, extent)};
            // Back and forth across 12 units in a random direction, so that the
            // crowd stays on the field however long the run.
            Enemy& e = scenes::MakeEnemy(world, Mode::game3D, at, 0.0f, 1e9f);
            auto& walk = e.GetEntity().AddComponent<PingPongMovement>();
            const float heading = random.Range(0.0f, 6.2831855f);
            walk.axis = {std::sin(heading), 0.0f, std::cos(heading)};
            walk.time = 4.0f;
            walk.displacement = 3.0f;
        }
        physics = &platform::Physics::Of(world);
        world.RemoveSystem(physics);
        for (int i = 0; i < 100; ++i)
            Frame();
    }

    void Frame() {
        world.Step(DT);
        physics->Step(DT);
    }
};

void BM_Battle(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    const int turrets = battle.turrets;
    World& world = battle.world;
    platform::Physics& physics = *battle.physics;
    constexpr float DT = Battle::DT;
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
        bullets += world.FindAll<AbstractExampleBullet>().size();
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
    // The broadphase tree's depth (both of the backend's sets) beside its leaves.
    const btDbvtBroadphase& tree = physics.Backend().Broadphase();
    state.counters["tree_leaves"] = tree.m_sets[0].m_leaves + tree.m_sets[1].m_leaves;
    state.counters["tree_depth"] =
        std::max(btDbvt::maxdepth(tree.m_sets[0].m_root), btDbvt::maxdepth(tree.m_sets[1].m_root));
}
BENCHMARK(BM_Battle)->ArgName("turrets")->Arg(10)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle)->ArgName("turrets")->Arg(100)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle)->ArgName("turrets")->Arg(300)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle)->ArgName("turrets")->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle)->ArgName("turrets")->Arg(2000)->Iterations(10)->Unit(benchmark::kMillisecond);

// How the cost per turret grows from `small` to `large` turrets, measured so
// that a change in the machine's speed (other programs on a shared machine
// take the cache and the cores for seconds at a time) falls on both sizes
// alike: the two battles run side by side in one process, in alternating
// blocks of the same number of frames, so that both go through the same
// frames of the battle, and each pair of blocks gives one ratio. The first
// frame of each block is not timed: it finds the caches full of the other
// battle, which is an artefact of the alternation, not a cost of either size.
// Reports the median of the pairs' ratios (`growth`) and the medians of each
// size's cost per turret (`small_us_per_turret`, `large_us_per_turret`).
void BM_BattleGrowth(benchmark::State& state) {
    Battle small(static_cast<int>(state.range(0)));
    Battle large(static_cast<int>(state.range(1)));
    constexpr int FRAMES = 4;  // timed in each block
    using Clock = std::chrono::steady_clock;
    const auto block = [](Battle& battle, int frames) {
        battle.Frame();  // untimed: the caches hold the other battle
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i)
            battle.Frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return 1e6 * seconds / frames / battle.turrets;
    };
    std::vector<double> smallCosts;
    std::vector<double> largeCosts;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double s = block(small, FRAMES);
        const double l = block(large, FRAMES);
        smallCosts.push_back(s);
        largeCosts.push_back(l);
        ratios.push_back(l / s);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n == 0 ? 0.0
                      : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
    };
    state.counters["growth"] = median(ratios);
    state.counters["small_us_per_turret"] = median(smallCosts);
    state.counters["large_us_per_turret"] = median(largeCosts);
}
BENCHMARK(BM_BattleGrowth)
    ->ArgNames({"small", "large"})
    ->Args({100, 1000})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleGrowth)
    ->ArgNames({"small", "large"})
    ->Args({1000, 2000})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The frames that tools/bench-count counts under callgrind: the battle's
// frames after its set-up, in a function of their own, which the tool names
// as the one to count in. Timed too, but for the count, not the time.
[[gnu::noinline]] void CountedFrames(Battle& battle, int frames) {
    for (int i = 0; i < frames; ++i)
        battle.Frame();
}

void BM_BattleCounted(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    constexpr int FRAMES = 5;
    for (auto _ : state)
        CountedFrames(battle, FRAMES);
    state.counters["frames"] = FRAMES;
}
BENCHMARK(BM_BattleCounted)
    ->ArgName("turrets")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Starts and stops a sampling profiler that waits on a control pipe, so that
// a profile holds the frames and not the set-up: BENCH_PROFILER_CONTROL names
// the pipe to send commands to and the one the profiler answers on
// ("control,answer", as tools/bench-profile passes them to perf). Without it,
// or when a pipe does not open, it does nothing.
class ProfilerControl {
  public:
    ProfilerControl() {
        const char* names = std::getenv("BENCH_PROFILER_CONTROL");
        if (names == nullptr) return;
        const std::string both(names);
        const std::size_t comma = both.find(',');
        if (comma == std::string::npos) return;
        // Neither open waits: a control pipe that nobody reads fails to open, and
        // the answers are then read waiting, from a profiler that holds their pipe.
        control_ = ::open(both.substr(0, comma).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        answer_ = ::open(both.substr(comma + 1).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (answer_ >= 0) ::fcntl(answer_, F_SETFL, ::fcntl(answer_, F_GETFL) & ~O_NONBLOCK);
    }
    ~ProfilerControl() {
        if (control_ >= 0) ::close(control_);
        if (answer_ >= 0) ::close(answer_);
    }
    ProfilerControl(const ProfilerControl&) = delete;
    ProfilerControl& operator=(const ProfilerControl&) = delete;

    // Sends a command ("enable", "disable") and waits for the profiler's answer.
    void Send(std::string_view command) const {
        if (control_ < 0 || answer_ < 0) return;
        const std::string line = std::string(command) + "\n";
        if (::write(control_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return;
        char answer[16];
        [[maybe_unused]] const ssize_t got = ::read(answer_, answer, sizeof answer);
    }

  private:
    int control_ = -1;
    int answer_ = -1;
};

// The frames that tools/bench-profile samples: the battle's frames after its
// set-up, one an iteration, the profiler on for them alone. Each size runs for
// about five seconds, so that a function's share of the frame is read from
// thousands of samples.
void BM_BattleProfiled(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    const ProfilerControl profiler;
    profiler.Send("enable");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        battle.Frame();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    profiler.Send("disable");
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames"] = frames;
    state.counters["us_per_turret"] = 1e6 * seconds / frames / battle.turrets;
}
BENCHMARK(BM_BattleProfiled)->ArgName("turrets")->Arg(10)->Iterations(40000);
BENCHMARK(BM_BattleProfiled)->ArgName("turrets")->Arg(100)->Iterations(10000);
BENCHMARK(BM_BattleProfiled)->ArgName("turrets")->Arg(300)->Iterations(2500);
BENCHMARK(BM_BattleProfiled)->ArgName("turrets")->Arg(1000)->Iterations(500);
BENCHMARK(BM_BattleProfiled)->ArgName("turrets")->Arg(2000)->Iterations(200);

// ---- one bullet ----

struct BulletRig {
    platform::CaptureLogSink quiet;
    World world;
    scenes::Assets assets;
    ExampleBullet3D* bullet = nullptr;
    BulletRig() {
        world.SetSeed(2);
        scenes::MakeCamera(world, {0.0f, 0.0f, 0.0f});
        assets = scenes::MakeAssets(world, Mode::game3D);
        // A crowd around the bullet's way for the ray's broadphase to sort through.
        platform::Random& random = world.GetRandom();
        for (int i = 0; i < 200; ++i)
            scenes::MakeEnemy(
                world, Mode::game3D,
                {random.Range(-40.0f, 40.0f), random.Range(-5.0f, 5.0f), random.Range(5.0f, 80.0f)},
                0.0f, 1e9f);
        Enemy& target = scenes::MakeEnemy(world, Mode::game3D, {0.0f, 30.0f, 90.0f}, 0.0f, 1e9f);
        world.Step(0.02);
        const auto* prefab = static_cast<const ExampleBullet3D*>(assets.weapon->bullet.TryGet());
        bullet = &world.Copy(*prefab, Vector3{0.0f, 0.0f, 0.0f}, platform::Quaternion::Identity());
        bullet->Shoot({0.0f, 0.0f, 30.0f}, target.GetTransform(), {0.0f, 0.2f, 0.0f});
        // Through a frame, so that the bullet's colliders are in the backend.
        start = bullet->GetTransform().Position();
        world.Step(0.02);
        moved = bullet->GetTransform().Position();
        bullet->GetTransform().SetPosition(start);
    }
    Vector3 start;  // where each timed step begins
    Vector3 moved;  // where one step takes the bullet
};

void BM_BulletStep(benchmark::State& state) {
    BulletRig rig;
    ExampleBullet3D& b = *rig.bullet;
    // Outside a frame the frame time is that of the last frame; put the bullet
    // back each time so that every step flies the same stretch. No frame ends
    // here to let the step's debug ray expire, so the recorder is emptied as a
    // frame would; otherwise the list of lines grows without end and the step
    // pays for the memory.
    auto& lines = rig.world.GetService<platform::DebugLineRecorder>();
    for (auto _ : state) {
        b.GetTransform().SetPosition(rig.start);
        b.OnUpdate();
        lines.Clear();
    }
}
BENCHMARK(BM_BulletStep);

// The ray as the bullet's step casts it: from where the step takes it. The
// step puts the bullet back and moves it to the same place every time, so its
// collider never needs bringing up to date in the backend; neither does it
// here.
void BM_BulletBareRay(benchmark::State& state) {
    BulletRig rig;
    platform::Physics& physics = platform::Physics::Of(rig.world);
    platform::Transform& own = rig.bullet->GetTransform();
    const float length = 2.0f * rig.bullet->Radius();
    for (auto _ : state) {
        own.SetPosition(rig.moved);
        benchmark::DoNotOptimize(
            physics.Raycast(own.Position(), own.Forward(), length, scenes::SolidLayers()));
    }
}
BENCHMARK(BM_BulletBareRay);

// The bullet's collision object in the backend.
btCollisionObject* BackendObjectOf(platform::Physics& physics, const ExampleBullet3D& bullet) {
    const auto* sphere = bullet.GetEntity().GetComponent<platform::SphereCollider>();
    btCollisionObjectArray& objects = physics.Backend().Backend().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* proxy =
            static_cast<const platform::detail::ColliderProxy*>(objects[i]->getUserPointer());
        if (objects[i]->getUserIndex() == 0 && proxy->collider == sphere) return objects[i];
    }
    return nullptr;
}

// The bullet's step, its ray through the runtime, and the same ray asked of
// the backend itself (btCollisionWorld::rayTest, closest hit, the same filter
// group and mask) after handing it the bullet's place, as a program on the
// backend alone does for a moving object (setWorldTransform, updateSingleAabb;
// the runtime's ray does the same through its transform watch). Timed
// alternately in blocks within one run, so that a change in the machine's
// speed falls on all three alike. Reports each per call and the step's cost
// per ray of either kind.
void BM_BulletStepPerRay(benchmark::State& state) {
    BulletRig rig;
    ExampleBullet3D& b = *rig.bullet;
    platform::Transform& own = b.GetTransform();
    platform::Physics& physics = platform::Physics::Of(rig.world);
    btCollisionWorld& backend = physics.Backend().Backend();
    btCollisionObject* object = BackendObjectOf(physics, b);
    if (object == nullptr) {
        state.SkipWithError("the bullet has no collision object of its own");
        return;
    }
    auto& lines = rig.world.GetService<platform::DebugLineRecorder>();
    const float length = 2.0f * b.Radius();
    const platform::LayerMask mask = scenes::SolidLayers();
    constexpr int BLOCK = 256;
    using Clock = std::chrono::steady_clock;
    double stepSeconds = 0.0;
    double raySeconds = 0.0;
    double backendSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < BLOCK; ++i) {
            own.SetPosition(rig.start);
            b.OnUpdate();
            lines.Clear();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < BLOCK; ++i) {
            own.SetPosition(rig.moved);
            benchmark::DoNotOptimize(physics.Raycast(own.Position(), own.Forward(), length, mask));
        }
        const auto t2 = Clock::now();
        for (int i = 0; i < BLOCK; ++i) {
            own.SetPosition(rig.moved);
            const Vector3 origin = own.Position();
            const platform::Quaternion turn = own.Rotation();
            btTransform place;
            place.setOrigin(btVector3(origin.x, origin.y, origin.z));
            place.setRotation(btQuaternion(turn.x, turn.y, turn.z, turn.w));
            object->setWorldTransform(place);
            backend.updateSingleAabb(object);
            const Vector3 end = origin + own.Forward() * length;
            const btVector3 from(origin.x, origin.y, origin.z);
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            hit.m_collisionFilterGroup = platform::detail::QUERY_BIT;
            hit.m_collisionFilterMask = static_cast<int>(mask.value);
            backend.rayTest(from, to, hit);
            benchmark::DoNotOptimize(hit.m_collisionObject);
        }
        const auto t3 = Clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        raySeconds += std::chrono::duration<double>(t2 - t1).count();
        backendSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations()) * BLOCK;
    state.counters["step_ns"] = 1e9 * stepSeconds / n;
    state.counters["ray_ns"] = 1e9 * raySeconds / n;
    state.counters["backend_ray_ns"] = 1e9 * backendSeconds / n;
    state.counters["step_per_ray"] = stepSeconds / raySeconds;
    state.counters["step_per_backend_ray"] = stepSeconds / backendSeconds;
}
BENCHMARK(BM_BulletStepPerRay);

}  // namespace
}  // namespace turret
