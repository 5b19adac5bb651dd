/*
 * Adds the radius to the fields that a collider describes, and marks the collider changed when it
 * is set.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/reflection.h"

namespace platform {

void SphereCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    MarkChanged();
}

}  // namespace platform
