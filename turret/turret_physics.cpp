#include "turret/turret_physics.h"

#include <chrono>

#if __has_include("platform/physics/physics.h")
#define TURRET_HAS_PHYSICS_3D 1
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#else
#define TURRET_HAS_PHYSICS_3D 0
#endif

#if __has_include("platform/physics/physics_2d.h")
#define TURRET_HAS_PHYSICS_2D 1
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#else
#define TURRET_HAS_PHYSICS_2D 0
#endif

namespace turret::physics {

using platform::Entity;
using platform::Vector3;

QueryTiming& Timing() {
    static QueryTiming timing;
    return timing;
}

namespace {
// Adds the lifetime of the scope to the query timing when it is on.
class TimedQuery {
  public:
    TimedQuery() : on_(Timing().enabled) {
        if (on_) start_ = std::chrono::steady_clock::now();
    }
    ~TimedQuery() {
        if (!on_) return;
        QueryTiming& t = Timing();
        ++t.queries;
        t.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    TimedQuery(const TimedQuery&) = delete;
    TimedQuery& operator=(const TimedQuery&) = delete;

  private:
    bool on_;
    std::chrono::steady_clock::time_point start_;
};
}  // namespace

void AddAreaTrigger(Entity& entity, Mode mode, float radius) {
    if (mode == Mode::game2D) {
#if TURRET_HAS_PHYSICS_2D
        auto& circle = entity.AddComponent<platform::CircleCollider2D>();
        circle.SetIsTrigger(true);
        circle.SetRadius(radius);
#endif
    } else {
#if TURRET_HAS_PHYSICS_3D
        auto& sphere = entity.AddComponent<platform::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(radius);
#endif
    }
    (void)entity;
    (void)radius;
}

float AreaColliderRadius(const Entity& entity) {
#if TURRET_HAS_PHYSICS_3D
    if (const auto* sphere = entity.GetComponent<platform::SphereCollider>()) return sphere->radius;
#endif
#if TURRET_HAS_PHYSICS_2D
    if (const auto* circle = entity.GetComponent<platform::CircleCollider2D>())
        return circle->radius;
#endif
    (void)entity;
    return 0.0f;
}

bool FirstColliderOverlaps(const Entity& target, Mode mode, const Vector3& center, float radius,
                           platform::LayerMask mask) {
    const TimedQuery timed;
    if (mode == Mode::game2D) {
#if TURRET_HAS_PHYSICS_2D
        const platform::Collider2D* own = target.GetComponent<platform::Collider2D>();
        if (own == nullptr) return false;
        const auto hits =
            platform::Physics2D::Of(target.GetWorld())
                .OverlapCircleAll(platform::Vector2{center.x, center.y}, radius, mask);
        for (const platform::Collider2D* hit : hits)
            if (hit == own) return true;
#endif
    } else {
#if TURRET_HAS_PHYSICS_3D
        const platform::Collider* own = target.GetComponent<platform::Collider>();
        if (own == nullptr) return false;
        const auto hits =
            platform::Physics::Of(target.GetWorld()).OverlapSphere(center, radius, mask);
        for (const platform::Collider* hit : hits)
            if (hit == own) return true;
#endif
    }
    (void)target;
    (void)center;
    (void)radius;
    (void)mask;
    return false;
}

SightHit CastSightRay(platform::World& world, Mode mode, const Vector3& origin,
                      const Vector3& direction, float maxDistance, platform::LayerMask mask) {
    const TimedQuery timed;
    SightHit result;
    if (mode == Mode::game2D) {
#if TURRET_HAS_PHYSICS_2D
        const platform::RaycastHit2D hit = platform::Physics2D::Of(world).Raycast(
            platform::Vector2{origin.x, origin.y}, platform::Vector2{direction.x, direction.y},
            maxDistance, mask);
        if (hit) {
            result.transform = hit.transform.TryGet();
            result.point = Vector3{hit.point.x, hit.point.y, 0.0f};
        }
#endif
    } else {
#if TURRET_HAS_PHYSICS_3D
        const auto hit =
            platform::Physics::Of(world).Raycast(origin, direction.Normalized(), maxDistance, mask);
        if (hit) {
            result.transform = hit.transform;
            result.point = hit.point;
        }
#endif
    }
    (void)world;
    (void)origin;
    (void)direction;
    (void)maxDistance;
    (void)mask;
    return result;
}

Entity* EntityOf(platform::Collider& collider) {
#if TURRET_HAS_PHYSICS_3D
    return &collider.GetEntity();
#else
    (void)collider;
    return nullptr;
#endif
}

Entity* EntityOf(platform::Collider2D& collider) {
#if TURRET_HAS_PHYSICS_2D
    return &collider.GetEntity();
#else
    (void)collider;
    return nullptr;
#endif
}

}  // namespace turret::physics
