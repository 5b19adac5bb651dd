/*
 * Registers the circle's radius after the base collider's fields and reports radius changes made
 * through the setter.
 */
#include "platform/physics/circle_collider_2d.h"

#include "platform/core/reflection.h"

namespace platform {

void CircleCollider2D::Describe(TypeBuilder& t) {
    Collider2D::Describe(t);
    t.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    MarkChanged();
}

}  // namespace platform
