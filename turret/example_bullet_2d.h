#pragma once

#include "turret/abstract_example_bullet.h"
#include "turret/detail/finite_check.h"

namespace turret {

// The 2D bullet: turns its up axis towards its aim point, explodes within a
// squared distance of 0.1 of it, and tests a 2D ray along its rigid body's
// velocity, as long as 1.1 frames of that velocity.
class ExampleBullet2D : public AbstractExampleBullet {
  public:
    static constexpr float SQR_HIT_DISTANCE = 0.1f;
    static constexpr float RAY_LENGTH_FRAMES = 1.1f;
    static constexpr const char* NO_BODY =
        "ExampleBullet2D has no 2D rigid body; its ray test hits nothing: ";

    void OnCreate() override;
    void OnUpdate() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;

    void Shoot(const platform::Vector3& _velocity,
               const platform::Ref<platform::Transform>& _target,
               const platform::Vector3& _localHitOffset) override;
    void RaycastCollisionTest() override;

  private:
    detail::FiniteCheck finite_;
};

}  // namespace turret
