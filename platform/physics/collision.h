#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector3.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Unit length, pointing towards the collider that receives the notification.
    Vector3 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

// What a collider's components hear when a collision begins. Built for each of
// the two sides: `collider` is always the other side.
struct Collision {
    Ref<Collider> collider;     // the other collider
    Ref<Collider> ownCollider;  // the receiving collider
    Ref<Transform> transform;   // the other collider's transform
    Ref<RigidBody> rigidbody;   // the other collider's rigid body; none without one
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus the receiving side's, as they met.
    Vector3 relativeVelocity;

    const ContactPoint& GetContact(std::size_t index) const { return contacts.at(index); }
    std::size_t ContactCount() const { return contacts.size(); }
};

}  // namespace platform
