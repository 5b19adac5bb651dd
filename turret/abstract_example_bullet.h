#pragma once

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"
#include "turret/turret_physics.h"

namespace turret {

class Enemy;

// A homing bullet that an example weapon copies and launches. It flies at
// `speed` towards its target's position plus the hit offset (straight on
// without a target), hurts the Enemy it reaches or its ray meets, explodes,
// and is destroyed more than 100 units from the main camera.
//
// Several hit paths may run within one frame (proximity, then the ray test);
// destruction takes effect at the end of the frame.
class AbstractExampleBullet : public platform::Component {
  public:
    static constexpr float SQR_DISTANCE_TO_DELETE = 10000.0f;
    static constexpr float EXPLOSION_LIFETIME = 0.4f;
    static constexpr const char* NAME_PREFIX = "Bullet ";
    static constexpr const char* NO_CAMERA =
        "Bullet has no main camera to measure its distance from: ";

    // Placed in the bullet's own hierarchy; freed and played when it explodes.
    platform::Ref<platform::ParticleSystem> bulletExplosion;
    float bulletDamage = 1.0f;
    // Layers that the ray test hits.
    platform::LayerMask layerMask;

    static void Describe(platform::TypeBuilder& t);

    // Renames the bullet "Bullet " + the time since start as "00.00".
    void OnCreate() override;
    void OnUpdate() override;

    // Launches a bullet that has just been copied: `_velocity` gives the
    // direction and, by its length, the speed.
    virtual void Shoot(const platform::Vector3& _velocity,
                       const platform::Ref<platform::Transform>& _target,
                       const platform::Vector3& _localHitOffset) = 0;
    // Ends the bullet; the explosion faces along `hitDirection` (away from the
    // surface it hit).
    virtual void Explode(const platform::Vector3& hitDirection);
    virtual void RaycastCollisionTest() = 0;

    const platform::Ref<platform::Transform>& Target() const { return target; }
    const platform::Vector3& LocalHitOffset() const { return localHitOffset; }
    float Speed() const { return speed; }

  protected:
    // The base per-frame step: the ray test, then the distance from the camera.
    void BaseStep();
    static void HurtEnemyOn(const platform::Transform* hit, float damage);

    platform::Ref<platform::Transform> target;
    platform::Vector3 localHitOffset;
    float speed = 0.0f;
    platform::Ref<platform::Transform> myTransform;
    platform::Ref<platform::Transform> cameraTransform;
    // The world's physics, found on the first ray.
    physics::QueryContext queries;
};

}  // namespace turret
