/*
 * Reads colliders, rigid bodies and collision notices for the example code, so that callers need
 * not handle component lookups themselves. Each lookup that finds nothing gives a plain fallback:
 * false with zeroed outputs, a zero vector or a null pointer. The 2D variants widen their vectors
 * to three components with z = 0, which lets 2D and 3D callers share the same vector type. Nothing
 * is stored between calls.
 */
#include "turret/example_physics.h"

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/sphere_collider.h"

namespace turret::physics {

using platform::Entity;
using platform::Vector3;

bool SphereColliderRadius(const Entity& entity, float& radius) {
    if (const auto* sphere = entity.GetComponent<platform::SphereCollider>()) {
        radius = sphere->Radius();
        return true;
    }
    (void)entity;
    // Written on failure too, so a caller that goes on after false works with 0 and not with an
    // old value.
    radius = 0.0f;
    return false;
}

bool RigidbodyMotion(const Entity& entity, Vector3& velocity, float& mass) {
    if (const auto* body = entity.GetComponent<platform::RigidBody>()) {
        velocity = body->Velocity();
        mass = body->mass;
        return true;
    }
    (void)entity;
    // Both outputs are overwritten even without a body, so values from an earlier call cannot
    // linger.
    velocity = Vector3::Zero();
    mass = 0.0f;
    return false;
}

bool HasRigidbody2D(const Entity& entity) {
    return entity.GetComponent<platform::RigidBody2D>() != nullptr;
}

Vector3 Velocity2D(const Entity& entity) {
    if (const auto* body = entity.GetComponent<platform::RigidBody2D>()) {
        const platform::Vector2 v = body->Velocity();
        return {v.x, v.y, 0.0f};
    }
    (void)entity;
    return Vector3::Zero();
}

Entity* OtherEntity(const platform::Collision& collision) {
    // The transform is tried first and the collider is the fallback; null comes back only when
    // neither reference resolves, so callers must test the result.
    if (platform::Transform* t = collision.transform.TryGet()) return &t->GetEntity();
    if (platform::Collider* c = collision.collider.TryGet()) return &c->GetEntity();
    (void)collision;
    return nullptr;
}

Entity* OtherEntity(const platform::Collision2D& collision) {
    if (platform::Transform* t = collision.transform.TryGet()) return &t->GetEntity();
    if (platform::Collider2D* c = collision.collider.TryGet()) return &c->GetEntity();
    (void)collision;
    return nullptr;
}

bool FirstContactNormal(const platform::Collision& collision, Vector3& normal) {
    if (collision.ContactCount() > 0) {
        // Only contact 0 is read, however many there are; the count test above keeps the index in
        // range.
        normal = collision.GetContact(0).normal;
        return true;
    }
    (void)collision;
    normal = Vector3::Zero();
    return false;
}

bool FirstContactNormal(const platform::Collision2D& collision, Vector3& normal) {
    if (collision.ContactCount() > 0) {
        const platform::Vector2 n = collision.GetContact(0).normal;
        // A 2D normal of (0, 1) becomes (0, 1, 0).
        normal = {n.x, n.y, 0.0f};
        return true;
    }
    (void)collision;
    normal = Vector3::Zero();
    return false;
}

}  // namespace turret::physics
