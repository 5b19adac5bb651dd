/*
 * Connects a 3D body component with the Bullet world for as long as it is enabled. Setters write
 * the field and, for all but the velocity, then call MarkChanged, which passes the news on if the
 * body has a proxy and the world has a physics service. Value changes from outside the setters
 * arrive through OnValueChanged and take the same route.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

constexpr const char* SET_VELOCITY_ERROR =
    "Rigidbody velocity must be finite; the value is refused.";

}  // namespace

void Rigidbody::Describe(TypeBuilder& t) {
    t.Field("velocity", &Rigidbody::velocity);
    t.Field("mass", &Rigidbody::mass);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("useGravity", &Rigidbody::useGravity);
}

void Rigidbody::SetVelocity(const Vector3& value) {
    // One NaN or infinite component refuses the whole vector, so the old velocity stays complete.
    if (!detail::Finite(value)) {
        Log::Error(SET_VELOCITY_ERROR, this);
        return;
    }
    velocity = value;
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    MarkChanged();
}

void Rigidbody::SetMass(float value) {
    mass = value;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    MarkChanged();
}

void Rigidbody::OnEnable() {
    Physics::Of(GetWorld()).impl_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->Unregister(*this);
}

void Rigidbody::OnValueChanged() {
    MarkChanged();
}

void Rigidbody::MarkChanged() {
    // A body without a proxy has no backend counterpart to update.
    if (proxy_ == nullptr) return;
    if (Physics* physics = GetWorld().FindService<Physics>()) physics->impl_->MarkChanged(*this);
}

}  // namespace platform
