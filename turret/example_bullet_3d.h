#pragma once

#include "platform/core/entity.h"
#include "turret/abstract_example_bullet.h"
#include "turret/detail/finite_check.h"

namespace turret {

// The 3D bullet: faces its aim point, explodes within a squared distance of
// 0.2 of it, tests a ray of twice its sphere collider's radius ahead, and
// flashes `bulletLight` for 0.1 seconds when it explodes.
class ExampleBullet3D : public AbstractExampleBullet {
  public:
    static constexpr float SQR_HIT_DISTANCE = 0.2f;
    static constexpr float LIGHT_FLASH = 0.1f;
    static constexpr float AIM_SPHERE_RADIUS = 0.35f;
    static constexpr const char* NO_SPHERE =
        "ExampleBullet3D has no sphere collider; its ray test hits nothing: ";

    platform::Ref<platform::Entity> bulletLight;

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnDrawGizmos() override;

    void Shoot(const platform::Vector3& _velocity,
               const platform::Ref<platform::Transform>& _target,
               const platform::Vector3& _localHitOffset) override;
    void Explode(const platform::Vector3& hitDirection) override;
    void RaycastCollisionTest() override;

    float Radius() const { return radius_; }

  private:
    platform::Vector3 AimPoint() const;

    float radius_ = 0.0f;
    detail::FiniteCheck finite_;
};

}  // namespace turret
