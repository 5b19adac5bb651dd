// 3D physics queries and the step, beside bare Bullet on the same world.
//
// Each benchmark times our call and the bare Bullet work it stands for
// alternately, in the same run, and reports both per call ("ours_ns",
// "bare_ns") and their ratio ("ratio"):
// - BM_Ray: a layer-masked ray through Physics::Raycast against
//   btCollisionWorld::rayTest (closest hit, the same filter group and mask) on
//   the same Bullet world, at 1,000 and 10,000 colliders (target <= 1.3).
// - BM_OverlapSphere: Physics::OverlapSphere against a bare broadphase box
//   query plus an exact distance check on the Bullet objects (target <= 1.3);
//   "contact_test_ns" shows btCollisionWorld::contactTest with a sphere object.
// - BM_Step: one Physics::Step with T trigger spheres and 10,000 moving
//   colliders, moved by their transforms before the step (untimed), against a
//   bare broadphase with the same tuning and the same proxies that gets the
//   same moves (setAabb each) and its pair update, keeping the pairs with a
//   trigger (target <= 1.5). "pairs" is the bare side's number of (fat) trigger
//   pairs: our cost follows it, not T x N.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int LAYERS = 8;
constexpr int MASKED_LAYER = 3;

struct Lcg {
    std::uint32_t state = 20240601;
    float Next() {  // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

double Nanos(Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

void Report(benchmark::State& state, double ours, double bare, double calls) {
    state.counters["ours_ns"] = ours / calls;
    state.counters["bare_ns"] = bare / calls;
    state.counters["ratio"] = ours / bare;
}

// A cube of side `extent` filled with `count` spheres and boxes on 8 layers.
struct QueryScene {
    World world;
    Physics* physics = nullptr;
    float extent = 0.0f;

    explicit QueryScene(int count) {
        Lcg rng;
        // About the same density at every count: 2.5 units between centres on average.
        extent = 2.5f * std::cbrt(static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            Entity& e = world.CreateEntity("c");
            e.SetLayer(i % LAYERS);
            e.GetTransform().SetPosition(
                {rng.Range(0, extent), rng.Range(0, extent), rng.Range(0, extent)});
            if (i % 2 == 0) {
                e.AddComponent<SphereCollider>().radius = rng.Range(0.3f, 0.8f);
            } else {
                e.GetTransform().SetEulerAngles({0, rng.Range(0, 90), 0});
                e.AddComponent<BoxCollider>().size = {rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f),
                                                      rng.Range(0.5f, 1.5f)};
            }
        }
        physics = &Physics::Of(world);
        physics->Step(0.0f);  // builds everything and settles the broadphase
    }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
    float length;
};

std::vector<Ray> MakeRays(float extent, int count) {
    Lcg rng;
    rng.state = 777;
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vector3 from{rng.Range(0, extent), rng.Range(0, extent), rng.Range(0, extent)};
        const Vector3 to{rng.Range(0, extent), rng.Range(0, extent), rng.Range(0, extent)};
        rays.push_back({from, (to - from).Normalized(), 20.0f});
    }
    return rays;
}

void BM_Ray(benchmark::State& state) {
    QueryScene scene(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = MakeRays(scene.extent, 256);
    const LayerMask mask = LayerMask::Of(MASKED_LAYER);
    btCollisionWorld& bare = scene.physics->Backend().Backend();
    double ours = 0.0;
    double baseline = 0.0;
    double calls = 0.0;
    int disagreements = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Ray& r : rays) {
            RayHit hit = scene.physics->Raycast(r.origin, r.direction, r.length, mask);
            benchmark::DoNotOptimize(hit);
        }
        const auto t1 = Clock::now();
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vector3 end = r.origin + r.direction * r.length;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_collisionFilterGroup = detail::QUERY_BIT;
            cb.m_collisionFilterMask = static_cast<int>(mask.value);
            bare.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.m_collisionObject);
        }
        const auto t2 = Clock::now();
        ours += Nanos(t1 - t0);
        baseline += Nanos(t2 - t1);
        calls += static_cast<double>(rays.size());
    }
    // The same rays find the same colliders (hits near a rim may differ by the
    // bare cast's approximation; they are counted, not hidden).
    for (const Ray& r : rays) {
        const RayHit hit = scene.physics->Raycast(r.origin, r.direction, r.length, mask);
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const Vector3 end = r.origin + r.direction * r.length;
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = detail::QUERY_BIT;
        cb.m_collisionFilterMask = static_cast<int>(mask.value);
        bare.rayTest(from, to, cb);
        const bool bareHit = cb.hasHit();
        if (bareHit != static_cast<bool>(hit)) ++disagreements;
    }
    Report(state, ours, baseline, calls);
    state.counters["disagreements"] = disagreements;
}
BENCHMARK(BM_Ray)->Arg(1000)->Arg(10000);

// The bare overlap: the broadphase box around the sphere, the layer mask, and
// an exact distance check on each Bullet object's shape.
struct BareSphereQuery final : btBroadphaseAabbCallback {
    btVector3 center;
    float radius = 0.0f;
    int mask = 0;
    std::vector<const btCollisionObject*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & mask) == 0) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btTransform& t = object->getWorldTransform();
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const float reach = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            if ((t.getOrigin() - center).length2() <= reach * reach) found->push_back(object);
        } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 half =
                static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 local = t.invXform(center);
            const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()),
                                    btClamped(local.y(), -half.y(), half.y()),
                                    btClamped(local.z(), -half.z(), half.z()));
            if ((local - nearest).length2() <= radius * radius) found->push_back(object);
        }
        return true;
    }
};

struct ContactCounter final : btCollisionWorld::ContactResultCallback {
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++count;
        return 0;
    }
};

void BM_OverlapSphere(benchmark::State& state) {
    QueryScene scene(static_cast<int>(state.range(0)));
    Lcg rng;
    rng.state = 99;
    std::vector<Vector3> centers;
    for (int i = 0; i < 256; ++i)
        centers.push_back(
            {rng.Range(0, scene.extent), rng.Range(0, scene.extent), rng.Range(0, scene.extent)});
    constexpr float RADIUS = 3.0f;
    const LayerMask mask = LayerMask::Of(MASKED_LAYER);
    detail::BulletWorld& backend = scene.physics->Backend();
    std::vector<Collider*> out;
    std::vector<const btCollisionObject*> bareOut;
    double ours = 0.0;
    double baseline = 0.0;
    double calls = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Vector3& c : centers) {
            scene.physics->OverlapSphere(c, RADIUS, out, mask);
            benchmark::DoNotOptimize(out.data());
        }
        const auto t1 = Clock::now();
        for (const Vector3& c : centers) {
            bareOut.clear();
            BareSphereQuery q;
            q.center = btVector3(c.x, c.y, c.z);
            q.radius = RADIUS;
            q.mask = static_cast<int>(mask.value);
            q.found = &bareOut;
            const btVector3 r(RADIUS, RADIUS, RADIUS);
            backend.Broadphase().aabbTest(q.center - r, q.center + r, q);
            benchmark::DoNotOptimize(bareOut.data());
        }
        const auto t2 = Clock::now();
        ours += Nanos(t1 - t0);
        baseline += Nanos(t2 - t1);
        calls += static_cast<double>(centers.size());
    }
    Report(state, ours, baseline, calls);
    // For information: Bullet's own sphere contact test of the same queries.
    btSphereShape sphere(RADIUS);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    const auto t0 = Clock::now();
    for (const Vector3& c : centers) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        ContactCounter counter;
        counter.m_collisionFilterGroup = detail::QUERY_BIT;
        counter.m_collisionFilterMask = static_cast<int>(mask.value);
        backend.Backend().contactTest(&probe, counter);
        benchmark::DoNotOptimize(counter.count);
    }
    state.counters["contact_test_ns"] =
        Nanos(Clock::now() - t0) / static_cast<double>(centers.size());
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Arg(10000);

// The bare pair update keeps what the trigger pass needs: pairs with a trigger.
struct BarePairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return ((a->m_collisionFilterMask | b->m_collisionFilterMask) & detail::TRIGGER_BIT) != 0;
    }
};

// T trigger spheres of radius 3 and N spheres of radius 0.5 spread over a
// square of side 200 on the ground plane; every sphere circles its own spot.
struct StepScene {
    static constexpr int MOVERS = 10000;
    static constexpr float SIDE = 200.0f;
    static constexpr float TRIGGER_RADIUS = 3.0f;
    static constexpr float RADIUS = 0.5f;

    World world;
    Physics* physics = nullptr;
    std::vector<Transform*> movers;
    std::vector<Vector3> homes;
    std::vector<float> phases;
    // The bare side: its own broadphase with the same tuning and filter.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    BarePairFilter filter;
    std::vector<btBroadphaseProxy*> bareMovers;
    int frame = 0;

    explicit StepScene(int triggers) {
        Log::SetConsoleMuted(true);
        Lcg rng;
        detail::BulletWorld::Tune(broadphase);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        for (int i = 0; i < triggers; ++i) {
            Entity& e = world.CreateEntity("trigger");
            const Vector3 p{rng.Range(0, SIDE), 0, rng.Range(0, SIDE)};
            e.GetTransform().SetPosition(p);
            auto& s = e.AddComponent<SphereCollider>();
            s.radius = TRIGGER_RADIUS;
            s.isTrigger = true;
            const btVector3 c(p.x, p.y, p.z);
            const btVector3 r(TRIGGER_RADIUS, TRIGGER_RADIUS, TRIGGER_RADIUS);
            broadphase.createProxy(c - r, c + r, SPHERE_SHAPE_PROXYTYPE, nullptr, 1,
                                   detail::QUERY_BIT | detail::TRIGGER_BIT, &dispatcher);
        }
        for (int i = 0; i < MOVERS; ++i) {
            Entity& e = world.CreateEntity("mover");
            const Vector3 p{rng.Range(0, SIDE), 0, rng.Range(0, SIDE)};
            e.GetTransform().SetPosition(p);
            e.AddComponent<SphereCollider>().radius = RADIUS;
            movers.push_back(&e.GetTransform());
            homes.push_back(p);
            phases.push_back(rng.Range(0, 6.28f));
            const btVector3 c(p.x, p.y, p.z);
            const btVector3 r(RADIUS, RADIUS, RADIUS);
            bareMovers.push_back(broadphase.createProxy(
                c - r, c + r, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, detail::QUERY_BIT, &dispatcher));
        }
        physics = &Physics::Of(world);
        physics->Step(0.02f);
        broadphase.calculateOverlappingPairs(&dispatcher);
    }

    // Where mover i is in the current frame: on a circle of radius 1 around
    // its home, 0.1 units per frame (5 units per second at 50 frames).
    Vector3 Place(std::size_t i) const {
        const float a = phases[i] + static_cast<float>(frame) * 0.1f;
        return homes[i] + Vector3(std::cos(a), 0, std::sin(a));
    }
};

void BM_Step(benchmark::State& state) {
    StepScene scene(static_cast<int>(state.range(0)));
    std::vector<Vector3> places(scene.movers.size());
    double ours = 0.0;
    double baseline = 0.0;
    double calls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ++scene.frame;
        for (std::size_t i = 0; i < places.size(); ++i) {
            places[i] = scene.Place(i);
            scene.movers[i]->SetPosition(places[i]);
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        scene.physics->Step(0.02f);
        const auto t1 = Clock::now();
        const btVector3 r(StepScene::RADIUS, StepScene::RADIUS, StepScene::RADIUS);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const btVector3 c(places[i].x, places[i].y, places[i].z);
            scene.broadphase.setAabb(scene.bareMovers[i], c - r, c + r, &scene.dispatcher);
        }
        scene.broadphase.calculateOverlappingPairs(&scene.dispatcher);
        const auto t2 = Clock::now();
        ours += Nanos(t1 - t0);
        baseline += Nanos(t2 - t1);
        calls += 1.0;
    }
    Report(state, ours, baseline, calls);
    state.counters["ours_us"] = ours / calls / 1000.0;
    state.counters["bare_us"] = baseline / calls / 1000.0;
    state.counters["pairs"] =
        static_cast<double>(scene.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}
BENCHMARK(BM_Step)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
