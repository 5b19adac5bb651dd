// The turret's per-target work beside the bare backend work it needs:
// - the readiness test with one line-of-sight ray, against one bare ray plus
//   one component lookup;
// - target choice with the least-life strategy over 10, 100 and 1,000 listed
//   targets, against the exchange procedure written with a lookup per pair;
// - a battle of 100 turrets and 2,000 walking enemies, whose counters give the
//   frames per second and the share of the frame spent in the backend (the
//   physics step plus the turrets' queries).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "turret/abstract_enemy.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/super_turret.h"
#include "turret/turret_physics.h"

namespace turret {
namespace {

using platform::Entity;
using platform::Ref;
using platform::Vector3;
using platform::World;

struct Enemy : AbstractEnemy {
    float life = 100.0f;
    bool IsDead() const override { return false; }
    float GetLife() const override { return life; }
    int GetHazard() const override { return EASY; }
};

// Points whenever asked, and rests at once when the turret is idle.
struct Body : BodyController {
    bool IsPointingTarget() const override { return true; }
    void OnAfterUpdate() override {
        if (const ITurret* t = turretActor_.TryGet(); t != nullptr && t->IsIdle())
            SetEnabled(false);
    }
};

struct Walker : platform::Component {
    Vector3 velocity;
    void OnUpdate() override {
        GetTransform().Translate(velocity * GetWorld().GetTime().DeltaTime(),
                                 platform::Space::World);
    }
};

// A weapon that is always ready and does nothing.
struct Gun : AbstractWeapon {
    void ManualInitialization() override { SetWeaponReady(true); }
    void Shoot(const Ref<Entity>&, const Vector3&, const Vector3&) override {}
    void Shoot(const Vector3&, const Vector3&, const Vector3&) override {}
};

SuperTurret& MakeTurret(World& world, const Vector3& at, VisibilityPrecissionLevel level,
                        const AbstractTargetPriority* priority, Entity* gunTemplate,
                        bool battle = false) {
    world.BeginDeferHooks();
    Entity& root = world.CreateEntity("Turret");
    root.GetTransform().SetPosition(at);
    Entity& base = world.CreateEntity("Base");
    base.GetTransform().SetParent(&root.GetTransform(), false);
    Entity& cannon = world.CreateEntity("Cannon");
    cannon.GetTransform().SetParent(&base.GetTransform(), false);
    SuperTurret& t = root.AddComponent<SuperTurret>();
    t.targetTags = {"Enemy"};
    t.visibilityLevel = level;
    t.layerMask = platform::LayerMask::Of(platform::Layers::DEFAULT);
    t.bodyController = base.AddComponent<Body>();
    t.targetPriority = const_cast<AbstractTargetPriority*>(priority);
    // A crowd is listed once and ranked once per choice; a battle turret keeps
    // the designer defaults (every arrival re-ranks) and follows in a wider area.
    t.waitUntilCurrentTargetDies = !battle;
    t.hasTargetingArea = battle;
    CannonInfo info;
    info.cannonController = cannon.AddComponent<CannonController>();
    if (gunTemplate != nullptr) info.weaponPrefab = gunTemplate->GetComponent<Gun>();
    info.shootPoint = cannon.GetTransform();
    t.cannons.push_back(info);
    world.EndDeferHooks();
    return t;
}

Entity& MakeEnemy(World& world, const Vector3& at, float life) {
    Entity& e = world.CreateEntity("Enemy");
    e.SetTag("Enemy");
    e.GetTransform().SetPosition(at);
    e.AddComponent<Enemy>().life = life;
    e.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    return e;
}

// ---- readiness: the turret's test against its bare parts ----

void BM_IsTargetReady_Simple(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    World world;
    SuperTurret& t = MakeTurret(world, {}, VisibilityPrecissionLevel::Simple, nullptr, nullptr);
    Entity& target = MakeEnemy(world, {1.0f, 0.5f, 6.0f}, 100.0f);
    world.Step(0.02);
    const Ref<Entity> ref(target);
    bool ready = false;
    for (auto _ : state) {
        ready = t.IsTargetReady(ref);
        benchmark::DoNotOptimize(ready);
    }
    if (!ready) state.SkipWithError("the target is not ready");
}
BENCHMARK(BM_IsTargetReady_Simple);

void BM_BareRayPlusLookup(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    World world;
    SuperTurret& t = MakeTurret(world, {}, VisibilityPrecissionLevel::Simple, nullptr, nullptr);
    Entity& target = MakeEnemy(world, {1.0f, 0.5f, 6.0f}, 100.0f);
    world.Step(0.02);
    platform::Physics& physics = platform::Physics::Of(world);
    const Vector3 origin = t.GetTransform().Position();
    const Vector3 direction = target.GetTransform().Position() - origin;
    const platform::LayerMask mask = t.layerMask;
    for (auto _ : state) {
        const platform::RayHit hit = physics.Raycast(origin, direction, 10.0f, mask);
        benchmark::DoNotOptimize(hit.transform);
        benchmark::DoNotOptimize(target.GetComponent<AbstractEnemy>());
    }
}
BENCHMARK(BM_BareRayPlusLookup);

// Both, interleaved in blocks, so that a busy machine slows both alike; the
// counter `ratio` is the readiness test's time over the bare parts'.
void BM_IsTargetReady_OverBareRayPlusLookup(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    World world;
    SuperTurret& t = MakeTurret(world, {}, VisibilityPrecissionLevel::Simple, nullptr, nullptr);
    Entity& target = MakeEnemy(world, {1.0f, 0.5f, 6.0f}, 100.0f);
    world.Step(0.02);
    const Ref<Entity> ref(target);
    platform::Physics& physics = platform::Physics::Of(world);
    const Vector3 origin = t.GetTransform().Position();
    const Vector3 direction = target.GetTransform().Position() - origin;
    const platform::LayerMask mask = t.layerMask;
    using Clock = std::chrono::steady_clock;
    constexpr int BLOCK = 256;
    double turretSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        const auto a = Clock::now();
        for (int i = 0; i < BLOCK; ++i)
            benchmark::DoNotOptimize(t.IsTargetReady(ref));
        const auto b = Clock::now();
        for (int i = 0; i < BLOCK; ++i) {
            const platform::RayHit hit = physics.Raycast(origin, direction, 10.0f, mask);
            benchmark::DoNotOptimize(hit.transform);
            benchmark::DoNotOptimize(target.GetComponent<AbstractEnemy>());
        }
        const auto c = Clock::now();
        turretSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double calls = static_cast<double>(state.iterations()) * BLOCK;
    state.counters["turret_ns"] = 1e9 * turretSeconds / calls;
    state.counters["bare_ns"] = 1e9 * bareSeconds / calls;
    state.counters["ratio"] = turretSeconds / bareSeconds;
}
BENCHMARK(BM_IsTargetReady_OverBareRayPlusLookup);

// ---- target choice over a listed crowd ----

// Every listed target ready and of distinct life, the weakest last in arrival
// order, so the ordering does its whole work and the first pick passes.
struct Crowd {
    World world;
    LessLifeTargetingPriority priority;
    SuperTurret* turret = nullptr;
    std::vector<Entity*> enemies;

    explicit Crowd(int count) {
        turret = &MakeTurret(world, {}, VisibilityPrecissionLevel::None, &priority, nullptr);
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 10) - 4.5f;
            const float z = 2.0f + static_cast<float>(i / 10 % 8);
            enemies.push_back(&MakeEnemy(world, {x, 0.0f, z}, static_cast<float>(count - i)));
            turret->TargetEnterHandler(*enemies.back(), *turret->attackArea);
        }
    }
};

void BM_ChooseNewTarget_LeastLife(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        crowd.turret->ChooseNewTarget();
        benchmark::DoNotOptimize(crowd.turret->Target());
    }
    if (crowd.turret->Target() != crowd.enemies.back()) state.SkipWithError("wrong pick");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChooseNewTarget_LeastLife)->Arg(10)->Arg(100)->Arg(1000);

// The same ordering written with two component lookups per compared pair.
void BM_ExchangeOrderWithLookupsPerPair(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    Crowd crowd(static_cast<int>(state.range(0)));
    const SuperTurret::TargetList& listed = crowd.turret->TargetsInAttackArea();
    for (auto _ : state) {
        std::vector<Ref<Entity>> result = listed;
        for (std::size_t i = 0; i < result.size(); ++i)
            for (std::size_t j = i; j < result.size(); ++j) {
                const AbstractEnemy* a = result[i]->GetComponent<AbstractEnemy>();
                const AbstractEnemy* b = result[j]->GetComponent<AbstractEnemy>();
                if (a != nullptr && b != nullptr && b->GetLife() < a->GetLife())
                    std::swap(result[i], result[j]);
            }
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_ExchangeOrderWithLookupsPerPair)->Arg(10)->Arg(100)->Arg(1000);

// ---- the battle ----

// 100 turrets on a 10 x 10 grid 30 units apart; 2,000 enemies walking across it.
void BM_Battle_100Turrets_2000Enemies(benchmark::State& state) {
    platform::CaptureLogSink quiet;
    World world;
    world.SetSeed(1);
    LessLifeTargetingPriority priority;
    Entity& gun = world.CreateTemplate("Gun");
    gun.AddComponent<Gun>();
    std::vector<SuperTurret*> turrets;
    for (int i = 0; i < 100; ++i) {
        const Vector3 at{static_cast<float>(i % 10) * 30.0f, 0.0f,
                         static_cast<float>(i / 10) * 30.0f};
        turrets.push_back(
            &MakeTurret(world, at, VisibilityPrecissionLevel::Simple, &priority, &gun, true));
    }
    platform::Random& random = world.GetRandom();
    for (int i = 0; i < 2000; ++i) {
        const Vector3 at{random.Range(-20.0f, 290.0f), 0.5f, random.Range(-20.0f, 290.0f)};
        Entity& e = MakeEnemy(world, at, random.Range(10.0f, 100.0f));
        const float heading = random.Range(0.0f, 6.2831855f);
        e.AddComponent<Walker>().velocity =
            Vector3{std::sin(heading), 0.0f, std::cos(heading)} * 3.0f;
    }
    platform::Physics& physics = platform::Physics::Of(world);
    world.RemoveSystem(&physics);  // stepped by hand below, to time it apart
    constexpr float DT = 0.02f;
    for (int i = 0; i < 50; ++i) {
        world.Step(DT);
        physics.Step(DT);
    }
    physics::QueryTiming& timing = physics::Timing();
    timing = {};
    timing.enabled = true;
    double frameSeconds = 0.0;
    double stepSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(DT);
        const auto afterFrame = Clock::now();
        physics.Step(DT);
        const auto end = Clock::now();
        frameSeconds += std::chrono::duration<double>(end - start).count();
        stepSeconds += std::chrono::duration<double>(end - afterFrame).count();
    }
    timing.enabled = false;
    const double frames = static_cast<double>(state.iterations());
    const double backend = stepSeconds + timing.seconds;
    state.counters["fps"] = frames / frameSeconds;
    state.counters["backend_ms"] = 1000.0 * backend / frames;
    state.counters["physics_step_ms"] = 1000.0 * stepSeconds / frames;
    state.counters["turret_queries_ms"] = 1000.0 * timing.seconds / frames;
    state.counters["logic_ms"] = 1000.0 * (frameSeconds - backend) / frames;
    state.counters["logic_per_backend"] = (frameSeconds - backend) / backend;
    state.counters["queries_per_frame"] = static_cast<double>(timing.queries) / frames;
    double attacking = 0.0;
    double listed = 0.0;
    for (const SuperTurret* t : turrets) {
        attacking += t->GetMachineState()->CurrentStateID() == StateID::Attacking ? 1.0 : 0.0;
        listed += static_cast<double>(t->TargetsInAttackArea().size());
    }
    state.counters["attacking_turrets"] = attacking;
    state.counters["listed_in_attack_areas"] = listed;
}
BENCHMARK(BM_Battle_100Turrets_2000Enemies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace turret
