/*
 * Flies a bullet in 2D by moving its transform each frame towards an aim point, and explodes it on
 * reaching its target, on a ray hit or on a contact. Shoot stores the target, offset and speed
 * that OnUpdate then steers by, so it has to come first. Arrival and ray hits also hurt the enemy,
 * while the contact handler only asks for the explosion.
 */
#include "turret/example_bullet_2d.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/color.h"
#include "platform/render/debug.h"
#include "turret/example_physics.h"
#include "turret/turret_physics.h"

namespace turret {

using platform::Vector3;

void ExampleBullet2D::OnCreate() {
    AbstractExampleBullet::OnCreate();
    if (!physics::HasRigidbody2D(GetEntity()))
        platform::Log::Error(NO_BODY + GetEntity().Name(), this);
}

void ExampleBullet2D::Shoot(const Vector3& _velocity,
                            const platform::Ref<platform::Transform>& _target,
                            const Vector3& _localHitOffset) {
    target = _target;
    // The velocity is split into a heading and a speed: (3, 4, 0) gives the up axis (0.6, 0.8, 0)
    // and the speed 5.
    GetTransform().SetUp(_velocity.Normalized());
    localHitOffset = _localHitOffset;
    speed = _velocity.Magnitude();
}

void ExampleBullet2D::OnUpdate() {
    platform::Transform& own = GetTransform();
    const platform::Transform* t = target.TryGet();
    const Vector3 aim = t != nullptr ? t->Position() + localHitOffset : own.Position() + own.Up();
    const Vector3 v = aim - own.Position();
    // Taken before the move, so the hit test below judges the distance at the start of the frame;
    // the squared limit of 0.1 is about 0.32 units.
    const float q = v.SqrMagnitude();
    const Vector3 u = v.Normalized();
    const Vector3 step = u * GetWorld().GetTime().DeltaTime() * speed;
    if (finite_.Passes(step, *this, "flight step")) {
        own.SetUp(u);
        own.Translate(step, platform::Space::World);
    }
    // Without a target the aim point is one up-axis length ahead, so this needs
    // a target in any well-formed set-up; it is tested all the same.
    if (q < SQR_HIT_DISTANCE && t != nullptr) {
        HurtEnemyOn(t, bulletDamage);
        Explode(-own.Forward());
    }
    BaseStep();
}

void ExampleBullet2D::RaycastCollisionTest() {
    const platform::Transform& own = GetTransform();
    const Vector3 w = physics::Velocity2D(GetEntity());
    const Vector3 origin{own.Position().x, own.Position().y, 0.0f};
    const Vector3 direction = w.Normalized();
    // A body at 10 units a second in a 0.02-second frame gets a ray of 10 * 0.02 * 1.1 = 0.22
    // units.
    const float length = w.Magnitude() * GetWorld().GetTime().DeltaTime() * RAY_LENGTH_FRAMES;
    platform::Debug::DrawRay(origin, direction * length, platform::Color::Magenta());
    const physics::SightHit hit =
        physics::CastSightRay(queries, Mode::game2D, origin, direction, length, layerMask);
    if (hit.transform == nullptr) return;
    HurtEnemyOn(hit.transform, bulletDamage);
    Explode(-own.Forward());
}

void ExampleBullet2D::OnCollisionEnter2D(const platform::Collision2D& collision) {
    Vector3 normal;
    // Without a contact point there is no normal to explode along, so the notice is ignored.
    if (physics::FirstContactNormal(collision, normal)) Explode(normal);
}

}  // namespace turret
