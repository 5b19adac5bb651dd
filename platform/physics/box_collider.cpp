/*
 * Registers the box's size for reflection and reports size changes made through the setter.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/reflection.h"

namespace platform {

void BoxCollider::Describe(TypeBuilder& t) {
    Collider::Describe(t);
    t.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    MarkChanged();
}

}  // namespace platform
