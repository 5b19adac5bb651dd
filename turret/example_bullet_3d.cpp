/*
 * Flies a bullet in 3D by turning and moving its transform towards an aim point each frame, and
 * explodes it on arrival, on a ray hit or on a contact. Shoot supplies the target, offset and
 * speed that OnUpdate reads, while OnCreate reads the collider radius that sets the length of the
 * test ray. The Explode override adds a short light flash to the base class's explosion, whichever
 * of the three causes led to it.
 */
#include "turret/example_bullet_3d.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/color.h"
#include "platform/render/debug.h"
#include "platform/render/gizmos.h"
#include "turret/enemy.h"
#include "turret/example_physics.h"
#include "turret/turret_physics.h"

namespace turret {

using platform::Vector3;

void ExampleBullet3D::Describe(platform::TypeBuilder& t) {
    AbstractExampleBullet::Describe(t);
    t.Field("bulletLight", &ExampleBullet3D::bulletLight);
}

void ExampleBullet3D::OnCreate() {
    AbstractExampleBullet::OnCreate();
    // Kept dark during the flight; Explode switches it on.
    if (platform::Entity* light = bulletLight.TryGet()) light->SetActive(false);
    // On failure the radius is set to 0, which makes the test ray zero units long.
    if (!physics::SphereColliderRadius(GetEntity(), radius_))
        platform::Log::Error(NO_SPHERE + GetEntity().Name(), this);
}

void ExampleBullet3D::Shoot(const Vector3& _velocity,
                            const platform::Ref<platform::Transform>& _target,
                            const Vector3& _localHitOffset) {
    target = _target;
    GetTransform().SetForward(_velocity.Normalized());
    localHitOffset = _localHitOffset;
    speed = _velocity.Magnitude();
}

Vector3 ExampleBullet3D::AimPoint() const {
    const platform::Transform& own = GetTransform();
    // The offset is added along the world axes and is not turned with the target: a target at (5,
    // 0, 0) with the offset (0, 1, 0) gives (5, 1, 0).
    if (const platform::Transform* t = target.TryGet()) return t->Position() + localHitOffset;
    return own.Position() + own.Forward();
}

void ExampleBullet3D::OnUpdate() {
    platform::Transform& own = GetTransform();
    const Vector3 aim = AimPoint();
    // Look at the aim point, then move towards it in world space, as one
    // change of the transform.
    const Vector3 position = own.Position();
    const Vector3 v = aim - position;
    const float q = v.SqrMagnitude();
    const Vector3 moved = position + v.Normalized() * GetWorld().GetTime().DeltaTime() * speed;
    if (!finite_.Passes(moved, *this, "flight position")) {
        // left where it is; the camera-distance rule below still applies
    } else if (v == Vector3::Zero()) {
        // With the aim point exactly at the bullet there is no direction to look along, so the
        // rotation is left as it was.
        own.SetPosition(moved);
    } else {
        own.SetPositionAndRotation(moved, platform::Quaternion::LookRotation(v));
    }
    // Measured before the move.
    if (q < SQR_HIT_DISTANCE) {
        if (const platform::Transform* t = target.TryGet()) HurtEnemyOn(t, bulletDamage);
        Explode(-own.Forward());
    }
    BaseStep();
}

void ExampleBullet3D::RaycastCollisionTest() {
    const platform::Transform& own = GetTransform();
    const Vector3 origin = own.Position();
    const Vector3 forward = own.Forward();
    // The length depends on the collider and not on speed or frame time: a radius of 0.25 gives a
    // ray of 0.5 units.
    const float length = 2.0f * radius_;
    platform::Debug::DrawRay(origin, forward * length, platform::Color::Magenta());
    const physics::SightHit hit =
        physics::CastSightRay(queries, Mode::game3D, origin, forward, length, layerMask);
    if (hit.transform == nullptr) return;
    HurtEnemyOn(hit.transform, bulletDamage);
    Explode(-forward);
}

void ExampleBullet3D::OnCollisionEnter(const platform::Collision& collision) {
    Vector3 normal;
    if (physics::FirstContactNormal(collision, normal)) Explode(normal);
}

void ExampleBullet3D::Explode(const Vector3& hitDirection) {
    AbstractExampleBullet::Explode(hitDirection);
    if (!bulletExplosion) return;
    platform::Entity* light = bulletLight.TryGet();
    if (light == nullptr) return;
    // Detached first, so that the delayed Destroy below decides how long the flash lasts and not
    // what becomes of its former parent.
    light->GetTransform().SetParent(nullptr);
    light->SetActive(true);
    GetWorld().Destroy(*light, LIGHT_FLASH);
}

void ExampleBullet3D::OnDrawGizmos() {
    // AimPoint would still answer with the point ahead, but the sphere is meant to mark a real
    // target.
    if (!target) return;
    platform::Gizmos::DrawSphere(AimPoint(), AIM_SPHERE_RADIUS);
}

}  // namespace turret
