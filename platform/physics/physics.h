#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/math/vector3.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;
namespace detail {
class BulletWorld;
}

// A ray. The direction is normalised by the query; a zero direction hits
// nothing. `maxDistance` limits the ray (infinity reaches the whole world; 0
// hits nothing, since a ray does not report the collider it starts inside).
struct RaycastQuery {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = math::INFINITY_F;
    LayerMask layerMask = LayerMask::Everything();
};

// The first thing a ray met. Pointers stay valid until the end of the frame;
// keep a Ref to hold on longer.
struct RayHit {
    Vector3 point;
    // Unit length, facing the ray's origin side of the surface.
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform = nullptr;

    // The hit collider's rigid body, or null.
    RigidBody* GetRigidbody() const;

    explicit operator bool() const { return collider != nullptr; }
};

// A sphere; a radius of 0 tests the centre point.
struct SphereQuery {
    Vector3 center;
    float radius = 0.0f;
    LayerMask layerMask = LayerMask::Everything();
};

// The 3D physics of one World: the colliders and rigid bodies of its entities,
// the step that moves bodies and notifies triggers and collisions, and the
// queries. Get it with `Physics::Of(world)`.
//
// Every query first brings the colliders up to date with their transforms, so
// it sees moves made earlier in the same frame. Queries hit triggers on the
// layers of their mask (the layer of the collider's entity, also when it
// changed earlier in the frame). Input that is not
// finite, a negative distance or radius, is refused with a logged error and
// gives no result.
//
// The step runs after the end of each frame with the frame's (scaled) time:
// bodies move and write their pose back to their transforms, then trigger
// enter/leave and collision enter notifications are delivered: the trigger
// notices first, then the collision notices, each in the order of the
// colliders' InstanceId pairs.
class Physics final : public WorldSystem {
  public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static Physics& Of(World& world) { return world.GetService<Physics>(); }

    // The first physics world of the process routes the 3D backend's own
    // allocations (a process-wide setting of the backend) through the runtime's
    // pool, so that its collision objects and tree nodes lie together. A host
    // that gives the backend an allocator of its own calls this with false
    // before the first world; later calls change nothing.
    static void PoolBackendAllocations(bool pool);

    // ---- queries ----
    RayHit Raycast(const RaycastQuery& query);
    RayHit Raycast(const Vector3& origin, const Vector3& direction,
                   float maxDistance = math::INFINITY_F,
                   LayerMask layerMask = LayerMask::Everything()) {
        return Raycast(RaycastQuery{origin, direction, maxDistance, layerMask});
    }
    // Every collider that overlaps the sphere (touching counts), by InstanceId.
    // The forms with `out` reuse it (cleared first) and return the count.
    std::vector<Collider*> OverlapSphere(const SphereQuery& query);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                         LayerMask layerMask = LayerMask::Everything()) {
        return OverlapSphere(SphereQuery{center, radius, layerMask});
    }
    std::size_t OverlapSphere(const SphereQuery& query, std::vector<Collider*>& out);
    std::size_t OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                              LayerMask layerMask = LayerMask::Everything()) {
        return OverlapSphere(SphereQuery{center, radius, layerMask}, out);
    }

    // ---- settings ----
    // World units per second squared; (0, -9.81, 0) by default. A value that is
    // not finite is refused with a logged error.
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // ---- the frame loop ----
    void OnPhysicsStep(World& world) override;
    // Runs one step of the given length now and delivers its notifications
    // (tests and tools; the frame loop calls it with the frame time). A
    // negative or non-finite length is refused with a logged error.
    void Step(float seconds);

    // Colliders and bodies currently in the physics world (tools and tests).
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

    // The backend (its own header is private to the physics runtime and the benchmarks).
    detail::BulletWorld& Backend() { return *impl_; }

  private:
    friend class Collider;
    friend class RigidBody;

    std::unique_ptr<detail::BulletWorld> impl_;
};

}  // namespace platform
