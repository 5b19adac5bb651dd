#pragma once
// The turret's whole use of the physics runtimes, 3D and 2D: the areas'
// trigger colliders, their radius, the overlap test that confirms a leave
// report, and the line-of-sight ray.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/vector3.h"
#include "turret/turret_enums.h"

namespace platform {
class Physics;
class Physics2D;
}  // namespace platform

namespace turret::physics {

// The physics services of one world, looked up on first use and kept: they
// live as long as the world, longer than any of its components.
struct QueryContext {
    platform::World* world = nullptr;
    platform::Physics* physics3D = nullptr;
    platform::Physics2D* physics2D = nullptr;
};

// Adds a trigger collider of `radius` to the entity: a circle in game2D, a sphere otherwise.
void AddAreaTrigger(platform::Entity& entity, Mode mode, float radius);

// The radius setting (without scale) of the entity's sphere collider, else of
// its circle collider, else 0.
float AreaColliderRadius(const platform::Entity& entity);

// Whether the target's first collider of the mode's kind is among the colliders
// on `mask` that overlap the sphere (3D) or the circle in the x-y plane (2D).
bool FirstColliderOverlaps(const platform::Entity& target, Mode mode,
                           const platform::Vector3& center, float radius, platform::LayerMask mask);

// The first thing a ray meets. In 2D the ray runs in the x-y plane and the point
// has z = 0. No hit: transform is null.
struct SightHit {
    platform::Transform* transform = nullptr;
    platform::Vector3 point;
};
SightHit CastSightRay(QueryContext& context, Mode mode, const platform::Vector3& origin,
                      const platform::Vector3& direction, float maxDistance,
                      platform::LayerMask mask);

// Time spent in the queries above, for benchmarks that report the backend's
// share of a frame. Off unless switched on; counts queries and seconds.
struct QueryTiming {
    bool enabled = false;
    std::uint64_t queries = 0;
    double seconds = 0.0;
};
inline QueryTiming queryTiming;
inline QueryTiming& Timing() {
    return queryTiming;
}

// The entity that carries a collider; null when it cannot be told.
platform::Entity* EntityOf(platform::Collider& collider);
platform::Entity* EntityOf(platform::Collider2D& collider);

}  // namespace turret::physics
