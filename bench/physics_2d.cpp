// 2D physics queries through our API beside the bare Box2D calls that do the
// same work on the same Box2D world, a step with triggers beside the bare
// Box2D step, and the cost of Box2D's step timers (which our runtime switches
// off; see box2d_world.h).
//
// Each benchmark runs one query per iteration, cycling through a fixed set of
// rays or circles over a scene of N colliders (circles and boxes, half of them
// on a layer the mask leaves out). The bare ray is b2World::RayCast with a
// closest-hit callback that applies the same layer test; the bare overlap is
// the broadphase query plus b2TestOverlap and the same layer test. The ratio
// of the two figures is the cost of our layer (validation, synchronisation
// check, exact shape tests, the ray starting inside a shape, results sorted by
// InstanceId).

#include "platform/physics/physics_2d.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/physics/box2d/box2d_world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform {
namespace {

constexpr int ENEMY_LAYER = 8;
constexpr std::size_t QUERY_COUNT = 1024;
constexpr float RAY_LENGTH = 30.0f;

// N colliders spread over a square that grows with N (constant density).
struct Scene {
    World world;
    float side = 0.0f;
    std::vector<Raycast2DQuery> rays;
    std::vector<Circle2DQuery> circles;

    explicit Scene(int count) {
        world.GetLayers().SetName(ENEMY_LAYER, "Enemy");
        Random random(7);
        side = 3.0f * std::sqrt(static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            Entity& e = world.CreateEntity("c");
            e.GetTransform().SetPosition(
                {random.Range(0.0f, side), random.Range(0.0f, side), 0.0f});
            e.GetTransform().SetRotation(Quaternion::Euler(0, 0, random.Range(0.0f, 360.0f)));
            if (i % 2 == 0) e.SetLayer(ENEMY_LAYER);
            if (i % 3 == 0) {
                e.AddComponent<BoxCollider2D>().SetSize(
                    {random.Range(0.3f, 1.5f), random.Range(0.3f, 1.5f)});
            } else {
                e.AddComponent<CircleCollider2D>().SetRadius(random.Range(0.2f, 0.8f));
            }
        }
        const LayerMask mask = LayerMask::Of(0);
        for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
            const float angle = random.Range(0.0f, 6.2831853f);
            rays.push_back({{random.Range(0.0f, side), random.Range(0.0f, side)},
                            {std::cos(angle), std::sin(angle)},
                            RAY_LENGTH,
                            mask});
            circles.push_back({{random.Range(0.0f, side), random.Range(0.0f, side)},
                               random.Range(0.5f, 3.0f),
                               mask});
        }
        Physics2D::Of(world).Step(0.0f);  // settles the broadphase as a running game has it
    }
    Physics2D& Physics() { return Physics2D::Of(world); }
    b2World& Bare() { return Physics().Backend().Backend(); }
};

// Switches Box2D's timers as the benchmark's second argument says (1 = on)
// and reports how often Box2D used them per iteration.
class TimersFor {
  public:
    explicit TimersFor(benchmark::State& state)
        : state_(state), callsBefore_(detail::Box2DTimerCalls()) {
        detail::SetBox2DTimersEnabled(state.range(1) != 0);
    }
    ~TimersFor() {
        state_.counters["timer calls/iteration"] =
            static_cast<double>(detail::Box2DTimerCalls() - callsBefore_) /
            static_cast<double>(state_.iterations());
        detail::SetBox2DTimersEnabled(false);
    }
    TimersFor(const TimersFor&) = delete;
    TimersFor& operator=(const TimersFor&) = delete;

  private:
    benchmark::State& state_;
    std::uint64_t callsBefore_;
};

bool InMask(const b2Fixture* fixture, LayerMask mask) {
    return (mask.value &
            LayerMask::Of(detail::Box2DWorld::ProxyOf(fixture)->entity->Layer()).value) != 0;
}

struct BareClosest final : b2RayCastCallback {
    LayerMask mask;
    b2Fixture* hit = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& /*normal*/,
                        float fraction) override {
        if (!InMask(fixture, mask)) return -1.0f;
        hit = fixture;
        point = p;
        return fraction;
    }
};

struct BareOverlap final : b2QueryCallback {
    LayerMask mask;
    b2CircleShape circle;
    b2Transform at;
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
        if (!InMask(fixture, mask)) return true;
        if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, at,
                          fixture->GetBody()->GetTransform()))
            out->push_back(fixture);
        return true;
    }
};

// The bare Box2D work of one query; true for a hit, the count found.
bool BareRay(b2World& bare, const Raycast2DQuery& q) {
    BareClosest callback;
    callback.mask = q.layerMask;
    const b2Vec2 p1(q.origin.x, q.origin.y);
    const b2Vec2 p2 = p1 + q.distance * b2Vec2(q.direction.x, q.direction.y);
    bare.RayCast(&callback, p1, p2);
    benchmark::DoNotOptimize(callback.point);
    return callback.hit != nullptr;
}

std::size_t BareCircle(b2World& bare, const Circle2DQuery& q, std::vector<b2Fixture*>& out) {
    out.clear();
    BareOverlap callback;
    callback.out = &out;
    callback.mask = q.layerMask;
    callback.circle.m_p.SetZero();
    callback.circle.m_radius = q.radius;
    callback.at.Set(b2Vec2(q.center.x, q.center.y), 0.0f);
    b2AABB box;
    box.lowerBound.Set(q.center.x - q.radius, q.center.y - q.radius);
    box.upperBound.Set(q.center.x + q.radius, q.center.y + q.radius);
    bare.QueryAABB(&callback, box);
    benchmark::DoNotOptimize(out.data());
    return out.size();
}

bool OurRay(Physics2D& physics, const Raycast2DQuery& q) {
    const RayHit2D hit = physics.Raycast(q);
    benchmark::DoNotOptimize(hit);
    return static_cast<bool>(hit);
}

double PerIteration(const benchmark::State& state, double total) {
    return total / static_cast<double>(state.iterations());
}

void BM_Raycast2D_Ours(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = scene.Physics();
    std::size_t i = 0;
    double hits = 0;
    for (auto _ : state)
        hits += OurRay(physics, scene.rays[i++ % QUERY_COUNT]) ? 1 : 0;
    state.counters["hit rate"] = PerIteration(state, hits);
}

// A ray after one collider moved, as in a game whose bullets cast rays while
// a few things move: the query brings up to date what moved, not every collider.
void BM_Raycast2D_AfterAMove(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = scene.Physics();
    Transform& moved = scene.world.AllEntities().front()->GetTransform();
    std::size_t i = 0;
    double hits = 0;
    for (auto _ : state) {
        moved.SetPosition({static_cast<float>(i % 7), 1.0f, 0.0f});
        hits += OurRay(physics, scene.rays[i++ % QUERY_COUNT]) ? 1 : 0;
    }
    state.counters["hit rate"] = PerIteration(state, hits);
}

void BM_Raycast2D_BareBox2D(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    double hits = 0;
    for (auto _ : state)
        hits += BareRay(scene.Bare(), scene.rays[i++ % QUERY_COUNT]) ? 1 : 0;
    state.counters["hit rate"] = PerIteration(state, hits);
}

void BM_OverlapCircle2D_Ours(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = scene.Physics();
    std::vector<Collider2D*> out;
    std::size_t i = 0;
    double found = 0;
    for (auto _ : state) {
        found +=
            static_cast<double>(physics.OverlapCircleEvery(scene.circles[i++ % QUERY_COUNT], out));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["found"] = PerIteration(state, found);
}

void BM_OverlapCircle2D_BareBox2D(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<b2Fixture*> out;
    std::size_t i = 0;
    double found = 0;
    for (auto _ : state)
        found +=
            static_cast<double>(BareCircle(scene.Bare(), scene.circles[i++ % QUERY_COUNT], out));
    state.counters["found"] = PerIteration(state, found);
}

// Ours and bare Box2D on the same input within each iteration, each timed on
// its own and in alternating order (the second run of a query finds the tree in
// the cache): the ratio holds while the machine's load varies. Each figure
// includes one clock read (about 20 ns).
template <class Ours, class Bare>
void Paired(benchmark::State& state, Ours&& ours, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    double oursNs = 0.0;
    double bareNs = 0.0;
    std::size_t i = 0;
    for (auto _ : state) {
        const bool oursFirst = (i & 1u) == 0;
        for (int k = 0; k < 2; ++k) {
            const bool runOurs = (k == 0) == oursFirst;
            const auto start = Clock::now();
            if (runOurs) {
                ours(i);
            } else {
                bare(i);
            }
            const double ns =
                std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            (runOurs ? oursNs : bareNs) += ns;
        }
        ++i;
    }
    state.counters["ours"] = benchmark::Counter(PerIteration(state, oursNs) * 1e-9);
    state.counters["bare"] = benchmark::Counter(PerIteration(state, bareNs) * 1e-9);
    state.counters["ratio"] = bareNs > 0.0 ? oursNs / bareNs : 0.0;
}

void BM_Raycast2D_Paired(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = scene.Physics();
    Paired(
        state, [&](std::size_t i) { OurRay(physics, scene.rays[i % QUERY_COUNT]); },
        [&](std::size_t i) { BareRay(scene.Bare(), scene.rays[i % QUERY_COUNT]); });
}

void BM_OverlapCircle2D_Paired(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = scene.Physics();
    std::vector<Collider2D*> ours;
    std::vector<b2Fixture*> bare;
    Paired(
        state,
        [&](std::size_t i) {
            physics.OverlapCircleEvery(scene.circles[i % QUERY_COUNT], ours);
            benchmark::DoNotOptimize(ours.data());
        },
        [&](std::size_t i) { BareCircle(scene.Bare(), scene.circles[i % QUERY_COUNT], bare); });
}

// One step of N dynamic bodies falling freely (each its own island), with
// Box2D's timers on (the library as shipped) or off (as our runtime runs it);
// bare b2World::Step.
void BM_Box2DStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    b2World bare(b2Vec2(0.0f, -9.81f));
    bare.SetAllowSleeping(false);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f);
        bare.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    TimersFor timers(state);
    for (auto _ : state)
        bare.Step(1.0f / 60.0f, 8, 3);
}

// Our step with 100 trigger circles among N bodies moving by their velocity,
// beside the bare Box2D step of the same world (no synchronisation, write-back
// or trigger pass).
struct MovingScene {
    World world;
    explicit MovingScene(int count) {
        Random random(11);
        const float side = 3.0f * std::sqrt(static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            Entity& e = world.CreateEntity("m");
            e.GetTransform().SetPosition(
                {random.Range(0.0f, side), random.Range(0.0f, side), 0.0f});
            e.AddComponent<CircleCollider2D>().SetRadius(0.3f);
            auto& body = e.AddComponent<RigidBody2D>();
            body.SetBodyType(RigidbodyType2D::Kinematic);
            body.SetVelocity({random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)});
        }
        for (int i = 0; i < 100; ++i) {
            Entity& e = world.CreateEntity("t");
            e.GetTransform().SetPosition(
                {random.Range(0.0f, side), random.Range(0.0f, side), 0.0f});
            auto& c = e.AddComponent<CircleCollider2D>();
            c.SetRadius(3.0f);
            c.SetIsTrigger(true);
        }
        Physics2D::Of(world).Step(1.0f / 60.0f);
    }
};

void BM_TriggerStep2D_Ours(benchmark::State& state) {
    MovingScene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = Physics2D::Of(scene.world);
    TimersFor timers(state);
    for (auto _ : state)
        physics.Step(1.0f / 60.0f);
}

void BM_TriggerStep2D_BareBox2D(benchmark::State& state) {
    MovingScene scene(static_cast<int>(state.range(0)));
    b2World& bare = Physics2D::Of(scene.world).Backend().Backend();
    TimersFor timers(state);
    for (auto _ : state)
        bare.Step(1.0f / 60.0f, 8, 3);
}

void BM_TriggerStep2D_Paired(benchmark::State& state) {
    MovingScene scene(static_cast<int>(state.range(0)));
    Physics2D& physics = Physics2D::Of(scene.world);
    b2World& bare = physics.Backend().Backend();
    TimersFor timers(state);
    Paired(
        state, [&](std::size_t) { physics.Step(1.0f / 60.0f); },
        [&](std::size_t) { bare.Step(1.0f / 60.0f, 8, 3); });
}

BENCHMARK(BM_Raycast2D_Paired)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OverlapCircle2D_Paired)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TriggerStep2D_Paired)
    ->ArgsProduct({{10000}, {1, 0}})
    ->ArgNames({"bodies", "timers"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast2D_Ours)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Raycast2D_AfterAMove)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Raycast2D_BareBox2D)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OverlapCircle2D_Ours)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OverlapCircle2D_BareBox2D)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Box2DStep)
    ->ArgsProduct({{1000}, {1, 0}})
    ->ArgNames({"bodies", "timers"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep2D_Ours)
    ->ArgsProduct({{10000}, {1, 0}})
    ->ArgNames({"bodies", "timers"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep2D_BareBox2D)
    ->ArgsProduct({{10000}, {1, 0}})
    ->ArgNames({"bodies", "timers"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
