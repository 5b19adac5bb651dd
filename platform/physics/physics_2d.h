#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/math/vector2.h"

namespace platform {

class Collider2D;
class RigidBody2D;
class Transform;
namespace detail {
class Box2DWorld;
}

// A ray in the x-y plane. The direction is normalised by the query; a zero
// direction hits nothing. `distance` limits the ray (infinity reaches the whole
// world; 0 tests the origin only).
struct Raycast2DQuery {
    Vector2 origin;
    Vector2 direction;
    float distance = math::INFINITY_F;
    LayerMask layerMask = LayerMask::Everything();
};

// The first thing a 2D ray met. A ray that starts inside a collider reports that
// collider at distance 0, with the point at the origin and the normal against
// the ray (minus its direction). A hit may be kept: it tests false, and its
// references are dead, once the collider is destroyed.
struct RayHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    // distance / the ray's length; 0 for a ray without length limit.
    float fraction = 0.0f;
    Ref<Collider2D> collider;
    Ref<Transform> transform;

    explicit operator bool() const { return collider.Exists(); }
};

// A circle in the x-y plane; a radius of 0 tests the centre point.
struct Circle2DQuery {
    Vector2 center;
    float radius = 0.0f;
    LayerMask layerMask = LayerMask::Everything();
};

// The 2D physics of one World: the colliders and rigid bodies of its entities,
// the step that moves bodies and notifies triggers and collisions, and the
// queries. Get it with `Physics2D::Of(world)`.
//
// Every query first brings the colliders up to date with their transforms, so
// it sees moves made earlier in the same frame. Queries hit triggers on the
// layers of their mask (the layer of the collider's entity). Input that is not
// finite, a negative distance or radius, is refused with a logged error and
// gives no result.
//
// The step runs after the end of each frame with the frame's (scaled) time:
// bodies move and write their pose back to their transforms, then trigger
// enter/leave and collision enter notifications are delivered, in the order of
// the colliders' InstanceId pairs.
class Physics2D final : public WorldSystem {
  public:
    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D& Of(World& world) { return world.GetService<Physics2D>(); }

    // ---- queries ----
    RayHit2D Raycast(const Raycast2DQuery& query);
    RayHit2D Raycast(const Vector2& origin, const Vector2& direction,
                     float distance = math::INFINITY_F,
                     LayerMask layerMask = LayerMask::Everything()) {
        return Raycast(Raycast2DQuery{origin, direction, distance, layerMask});
    }
    // The overlapping collider with the lowest InstanceId, or null. Overlap
    // results are for use at once (a collider's memory lasts until the end of the
    // frame even when it is destroyed); keep a Ref<Collider2D> to hold on longer.
    Collider2D* OverlapCircle(const Circle2DQuery& query);
    Collider2D* OverlapCircle(const Vector2& center, float radius,
                              LayerMask layerMask = LayerMask::Everything()) {
        return OverlapCircle(Circle2DQuery{center, radius, layerMask});
    }
    // Every overlapping collider, by InstanceId. The second form reuses `out`
    // (cleared first) and returns the count.
    std::vector<Collider2D*> OverlapCircleEvery(const Circle2DQuery& query);
    std::vector<Collider2D*> OverlapCircleEvery(const Vector2& center, float radius,
                                                LayerMask layerMask = LayerMask::Everything()) {
        return OverlapCircleEvery(Circle2DQuery{center, radius, layerMask});
    }
    std::size_t OverlapCircleEvery(const Circle2DQuery& query, std::vector<Collider2D*>& out);

    // ---- settings ----
    // World units per second squared; (0, -9.81) by default.
    Vector2 Gravity() const;
    void SetGravity(const Vector2& gravity);

    // ---- the frame loop ----
    void OnPhysicsStep(World& world) override;
    // Runs one step of the given length now (tests and tools; the frame loop
    // calls it with the frame time), in sub-steps when a body would move farther
    // than the backend allows in one. A negative or non-finite length is refused.
    void Step(float seconds);

    // Colliders and bodies currently in the physics world (tools and tests).
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

    // The backend world, for benchmarks that set bare backend calls beside ours.
    detail::Box2DWorld& Backend() { return *impl_; }

  private:
    friend class Collider2D;
    friend class RigidBody2D;

    std::unique_ptr<detail::Box2DWorld> impl_;
};

}  // namespace platform
