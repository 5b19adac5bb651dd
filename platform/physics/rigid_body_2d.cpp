/*
 * Ties a 2D body component to its Box2D body through proxy_, which is null while the component is
 * outside the physics world. With a proxy, velocities and position are read from the live body;
 * without one, the getters fall back on the stored velocities and the transform. Designer fields
 * take another path: they are stored first and then reported to the backend as changed.
 */
#include "platform/physics/rigid_body_2d.h"

#include <cmath>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/physics/box2d/box2d_world.h"
#include "platform/physics/physics_2d.h"

namespace platform {
namespace {

constexpr std::string_view BAD_VELOCITY =
    "RigidBody2D velocity must be finite; the velocity is left unchanged.";
constexpr std::string_view BAD_ANGULAR_VELOCITY =
    "RigidBody2D angular velocity must be finite; the angular velocity is left unchanged.";

}  // namespace

void RigidBody2D::Describe(TypeBuilder& t) {
    t.Field("bodyType", &RigidBody2D::bodyType);
    t.Field("mass", &RigidBody2D::mass);
    t.Field("gravityScale", &RigidBody2D::gravityScale);
    t.Field("freezeRotation", &RigidBody2D::freezeRotation);
}

void RigidBody2D::SetIsKinematic(bool kinematic) {
    // Passing false makes the body Dynamic, even one that was Static before.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void RigidBody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    // Reports the change only if the body has a proxy; otherwise the field alone keeps it.
    OnValueChanged();
}

Vector2 RigidBody2D::Velocity() const {
    if (proxy_ == nullptr) return velocity_;
    const b2Vec2& v = proxy_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(const Vector2& velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        Log::Error(BAD_VELOCITY, this);
        return;
    }
    velocity_ = velocity;
    if (proxy_ != nullptr) {
        proxy_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        // Box2D wakes a body by itself only for a velocity other than zero; this wakes it for zero
        // as well.
        proxy_->body->SetAwake(true);
    }
}

float RigidBody2D::AngularVelocity() const {
    if (proxy_ == nullptr) return angularVelocity_;
    return proxy_->body->GetAngularVelocity() * math::RAD2DEG;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Error(BAD_ANGULAR_VELOCITY, this);
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (proxy_ != nullptr) {
        // Box2D works in radians: 180 degrees per second is passed on as about 3.14, and
        // AngularVelocity turns it back.
        proxy_->body->SetAngularVelocity(degreesPerSecond * math::DEG2RAD);
        proxy_->body->SetAwake(true);
    }
}

Vector2 RigidBody2D::Position() const {
    if (proxy_ == nullptr) {
        const Vector3 p = GetTransform().Position();
        return {p.x, p.y};
    }
    const b2Vec2& p = proxy_->body->GetPosition();
    return {p.x, p.y};
}

void RigidBody2D::OnEnable() {
    Physics2D::Of(GetWorld()).impl_->Register(*this);
}

void RigidBody2D::OnDisable() {
    if (proxy_ != nullptr) Physics2D::Of(GetWorld()).impl_->Unregister(*this);
}

void RigidBody2D::OnValueChanged() {
    if (proxy_ != nullptr) Physics2D::Of(GetWorld()).impl_->MarkChanged(*this);
}

}  // namespace platform
