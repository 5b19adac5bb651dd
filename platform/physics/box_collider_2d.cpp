/*
 * Registers the rectangle's size beside the base collider's fields and reports changes made
 * through the setter.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/core/reflection.h"

namespace platform {

void BoxCollider2D::Describe(TypeBuilder& t) {
    Collider2D::Describe(t);
    t.Field("size", &BoxCollider2D::size);
}

void BoxCollider2D::SetSize(const Vector2& value) {
    size = value;
    MarkChanged();
}

}  // namespace platform
