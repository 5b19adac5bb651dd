/*
 * Ties a 3D body component to the Bullet world. Enabling registers the body there and disabling
 * takes it out. In between, a new mass, kinematic state or gravity switch is stored in its field
 * first and then reported through MarkChanged. A new velocity is stored without a report, since
 * the next step reads that field itself.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

constexpr const char* SET_VELOCITY_ERROR =
    "RigidBody velocity must be finite; the value is refused.";

}  // namespace

void RigidBody::Describe(TypeBuilder& t) {
    t.Field("velocity", &RigidBody::velocity);
    t.Field("mass", &RigidBody::mass);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Field("useGravity", &RigidBody::useGravity);
}

void RigidBody::SetVelocity(const Vector3& value) {
    if (!detail::Finite(value)) {
        Log::Error(SET_VELOCITY_ERROR, this);
        return;
    }
    velocity = value;
}

void RigidBody::SetIsKinematic(bool value) {
    isKinematic = value;
    MarkChanged();
}

void RigidBody::SetMass(float value) {
    mass = value;
    MarkChanged();
}

void RigidBody::SetUseGravity(bool value) {
    useGravity = value;
    MarkChanged();
}

void RigidBody::OnEnable() {
    Physics::Of(GetWorld()).impl_->Register(*this);
}

void RigidBody::OnDisable() {
    // A world without a physics service has nothing to unregister from.
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->Unregister(*this);
}

void RigidBody::OnValueChanged() {
    MarkChanged();
}

void RigidBody::MarkChanged() {
    // Without a proxy there is no backend body to refresh; the new value just stays in its field.
    if (proxy_ == nullptr) return;
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->MarkChanged(*this);
}

}  // namespace platform
