/*
 * Ties a 2D collider's life cycle and field edits to the 2D physics service. Enabling registers
 * the collider; unregistering and change reports go ahead only while it has a proxy.
 */
#include "platform/physics/collider_2d.h"

#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/box2d/box2d_world.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform {

void Collider2D::Describe(TypeBuilder& t) {
    t.Field("offset", &Collider2D::offset);
    t.Field("isTrigger", &Collider2D::isTrigger);
}

void Collider2D::SetOffset(const Vector2& value) {
    offset = value;
    MarkChanged();
}

void Collider2D::SetIsTrigger(bool value) {
    isTrigger = value;
    MarkChanged();
}

RigidBody2D* Collider2D::AttachedRigidbody() const {
    // Looks past inactive or disabled bodies, so one of them cannot hide an enabled body later in
    // the list.
    for (RigidBody2D* body : GetEntity().GetComponents<RigidBody2D>())
        if (body->IsActiveAndEnabled()) return body;
    return nullptr;
}

void Collider2D::OnEnable() {
    Physics2D::Of(GetWorld()).impl_->Register(*this);
}

void Collider2D::OnDisable() {
    if (proxy_ != nullptr) Physics2D::Of(GetWorld()).impl_->Unregister(*this);
}

// Covers fields that were written directly, without a setter.
void Collider2D::OnValueChanged() {
    MarkChanged();
}

void Collider2D::MarkChanged() {
    if (proxy_ != nullptr) Physics2D::Of(GetWorld()).impl_->MarkChanged(*this);
}

}  // namespace platform
