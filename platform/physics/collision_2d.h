#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector2.h"

namespace platform {

class Collider2D;
class RigidBody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    // Unit length, pointing towards the collider that receives the notification.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

// What a collider's components hear when a collision begins. Built for each of
// the two sides: `collider` is always the other side.
struct Collision2D {
    Ref<Collider2D> collider;     // the other collider
    Ref<Collider2D> ownCollider;  // the receiving collider
    Ref<Transform> transform;     // the other collider's transform
    Ref<RigidBody2D> rigidbody;   // the other collider's rigid body; none without one
    std::vector<ContactPoint2D> contacts;
    // The other side's velocity minus the receiving side's, as they met.
    Vector2 relativeVelocity;

    const ContactPoint2D& GetContact(std::size_t index) const { return contacts.at(index); }
    std::size_t ContactCount() const { return contacts.size(); }
};

}  // namespace platform
