/*
 * Ties a 3D collider's life cycle and field edits to the physics service of its world. Enabling
 * registers the collider with the backend and disabling unregisters it. The setters and
 * OnValueChanged meet in MarkChanged, which passes the change on.
 */
#include "platform/physics/collider.h"

#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void Collider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

void Collider::SetIsTrigger(bool value) {
    isTrigger = value;
    MarkChanged();
}

void Collider::SetCenter(const Vector3& value) {
    center = value;
    MarkChanged();
}

RigidBody* Collider::AttachedRigidbody() const {
    RigidBody* body = GetEntity().GetComponent<RigidBody>();
    // A body that is not active and enabled counts as none.
    return body != nullptr && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() {
    Physics::Of(GetWorld()).impl_->Register(*this);
}

void Collider::OnDisable() {
    // The physics service outlives every component of its world; without one
    // this collider was never registered.
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->Unregister(*this);
}

void Collider::OnValueChanged() {
    MarkChanged();
}

void Collider::MarkChanged() {
    // Without a proxy the backend has nothing to refresh, so fields may be set before
    // registration.
    if (proxy_ == nullptr) return;
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->MarkChanged(*this);
}

}  // namespace platform
