/*
 * Gives bullets their shared life cycle: creation caches the camera and world, each update runs
 * the derived ray test and then the distance check, and Explode or that check ends the bullet.
 * Derived classes supply the ray test and the launch.
 */
#include "turret/abstract_example_bullet.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "turret/detail/main_camera.h"
#include "turret/enemy.h"
#include "turret/value_ranges.h"

namespace turret {

void AbstractExampleBullet::Describe(platform::TypeBuilder& t) {
    t.Field("bulletExplosion", &AbstractExampleBullet::bulletExplosion);
    t.Field("bulletDamage", &AbstractExampleBullet::bulletDamage)
        .Range(-ranges::AMOUNT, ranges::AMOUNT);
    t.Field("layerMask", &AbstractExampleBullet::layerMask);
}

void AbstractExampleBullet::OnCreate() {
    myTransform = GetTransform();
    queries.world = &GetWorld();
    if (platform::Camera* camera = detail::MainCamera(GetWorld())) {
        cameraTransform = camera->GetTransform();
    } else {
        // Without a camera the bullet is never destroyed for its distance.
        platform::Log::Error(NO_CAMERA + GetEntity().Name(), this);
    }
    // Renaming comes after the camera check, so the error above carries the entity's earlier name.
    // Bullets created at the same clock reading share a name.
    GetEntity().SetName(NAME_PREFIX +
                        platform::math::FormatFixed2(GetWorld().GetTime().TimeSinceStart()));
}

void AbstractExampleBullet::OnUpdate() {
    BaseStep();
}

void AbstractExampleBullet::BaseStep() {
    RaycastCollisionTest();
    const platform::Transform* camera = cameraTransform.TryGet();
    if (camera == nullptr) return;
    // Squared lengths are compared, which avoids a root: 10000 is 100 * 100, so a bullet exactly
    // 100 units away stays.
    if ((GetTransform().Position() - camera->Position()).SqrMagnitude() > SQR_DISTANCE_TO_DELETE)
        GetWorld().Destroy(GetEntity());
}

void AbstractExampleBullet::Explode(const platform::Vector3& hitDirection) {
    if (platform::ParticleSystem* explosion = bulletExplosion.TryGet()) {
        platform::Entity& e = explosion->GetEntity();
        e.SetActive(true);
        platform::Transform& t = e.GetTransform();
        // The effect must leave the bullet's hierarchy first, or it would be destroyed with the
        // bullet instead of lasting EXPLOSION_LIFETIME.
        t.SetParent(nullptr);
        // Facing away from the surface: along the hit direction (the bullet's
        // way back, or the contact normal, which points towards the bullet).
        t.LookAt(t.Position() + hitDirection);
        explosion->Play();
        GetWorld().Destroy(e, EXPLOSION_LIFETIME);
    }
    GetWorld().Destroy(GetEntity());
}

void AbstractExampleBullet::HurtEnemyOn(const platform::Transform* hit, float damage) {
    if (hit == nullptr) return;
    // Without an Enemy on the hit entity nothing is hurt; ending the bullet is left to the caller.
    if (Enemy* enemy = hit->GetEntity().GetComponent<Enemy>()) enemy->Damage(damage);
}

}  // namespace turret
