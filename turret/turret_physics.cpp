/*
 * Puts the 3D and 2D physics runtimes behind one set of Vector3-based functions, with the Mode
 * choosing the runtime wherever a collider is added or a query is run. The overlap test fetches
 * the world's physics service on each call, while the sight ray keeps it in the caller's
 * QueryContext. Both queries hold a TimedQuery for their whole body, which adds to the shared
 * Timing() totals.
 */
#include "turret/turret_physics.h"

#include <chrono>
#include <vector>

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/sphere_collider.h"

namespace turret::physics {

using platform::Entity;
using platform::Vector3;

namespace {
// Adds the lifetime of the scope to the query timing when it is on.
class TimedQuery {
  public:
    // The switch is read once and kept in on_, so turning timing on in the middle of a query
    // cannot make the destructor subtract a start time that was never taken.
    TimedQuery() : on_(Timing().enabled) {
        if (on_) [[unlikely]]
            start_ = std::chrono::steady_clock::now();
    }
    ~TimedQuery() {
        if (!on_) [[likely]]
            return;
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
        auto& circle = entity.AddComponent<platform::CircleCollider2D>();
        circle.SetIsTrigger(true);
        circle.SetRadius(radius);
    } else {
        auto& sphere = entity.AddComponent<platform::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(radius);
    }
}

// The sphere wins when both kinds are present: a sphere of radius 5 and a circle of radius 3 give
// 5.
float AreaColliderRadius(const Entity& entity) {
    if (const auto* sphere = entity.GetComponent<platform::SphereCollider>()) return sphere->radius;
    if (const auto* circle = entity.GetComponent<platform::CircleCollider2D>())
        return circle->radius;
    return 0.0f;
}

bool FirstColliderOverlaps(const Entity& target, Mode mode, const Vector3& center, float radius,
                           platform::LayerMask mask) {
    // Built ahead of the collider checks, so with timing on even a call that returns early for
    // want of a collider counts as one query.
    const TimedQuery timed;
    if (mode == Mode::game2D) {
        const platform::Collider2D* own = target.GetComponent<platform::Collider2D>();
        if (own == nullptr) return false;
        static std::vector<platform::Collider2D*> hits;
        platform::Physics2D::Of(target.GetWorld())
            .OverlapCircleEvery(
                platform::Circle2DQuery{platform::Vector2{center.x, center.y}, radius, mask}, hits);
        // The match is by collider identity: another collider of the same entity inside the circle
        // does not count, only the one GetComponent returned.
        for (const platform::Collider2D* hit : hits)
            if (hit == own) return true;
    } else {
        const platform::Collider* own = target.GetComponent<platform::Collider>();
        if (own == nullptr) return false;
        // Main thread only, like the runtime: one scratch list serves every query.
        static std::vector<platform::Collider*> hits;
        platform::Physics::Of(target.GetWorld()).OverlapSphere(center, radius, hits, mask);
        for (const platform::Collider* hit : hits)
            if (hit == own) return true;
    }
    return false;
}

SightHit CastSightRay(QueryContext& context, Mode mode, const Vector3& origin,
                      const Vector3& direction, float maxDistance, platform::LayerMask mask) {
    const TimedQuery timed;
    SightHit result;
    if (mode == Mode::game2D) {
        // Each mode fills its own pointer on its first ray, so context.world must be set before
        // then; later rays with the same context skip the lookup.
        if (context.physics2D == nullptr)
            context.physics2D = &platform::Physics2D::Of(*context.world);
        const platform::RayHit2D hit = context.physics2D->Raycast(
            platform::Vector2{origin.x, origin.y}, platform::Vector2{direction.x, direction.y},
            maxDistance, mask);
        if (hit) {
            // If the reference resolves to null, callers see the same null transform as for a
            // miss, even though the point is filled in.
            result.transform = hit.transform.TryGet();
            // Depth is dropped on the way in and not restored: a ray from (2, 3, 7) starts at (2,
            // 3), and a hit at (4, 3) is reported as (4, 3, 0).
            result.point = Vector3{hit.point.x, hit.point.y, 0.0f};
        }
    } else {
        // The query normalises the direction itself.
        if (context.physics3D == nullptr)
            context.physics3D = &platform::Physics::Of(*context.world);
        const auto hit = context.physics3D->Raycast(origin, direction, maxDistance, mask);
        if (hit) {
            result.transform = hit.transform;
            result.point = hit.point;
        }
    }
    return result;
}

// Overloaded for both collider kinds, so the same calling code can serve 3D and 2D.
Entity* EntityOf(platform::Collider& collider) {
    return &collider.GetEntity();
}

Entity* EntityOf(platform::Collider2D& collider) {
    return &collider.GetEntity();
}

}  // namespace turret::physics
