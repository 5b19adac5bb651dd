#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/i_turret.h"

namespace turret {

// One cannon's aiming component. Its transform stands for the cannon: the
// forward axis (up axis in game2D) is the firing direction and its position the
// origin of the cannon's line-of-sight ray.
class CannonController : public platform::Component {
  public:
    static constexpr float POINTING_ENEMY_ANGLE_UMBRAL = 5.0f;

    static void Describe(platform::TypeBuilder&) {}

    void OnCreate() override;

    void SetTurretActor(ITurret& actor);
    // With VisibilityPrecissionLevel None a cannon fires only while this is true.
    virtual bool IsPointingTarget() const { return pointingEnemy_; }

  protected:
    platform::Ref<ITurret> turretActor_;
    platform::Quaternion originalRotation_ = platform::Quaternion::Identity();
    platform::Quaternion lastFrameRotation_ = platform::Quaternion::Identity();
    bool pointingEnemy_ = false;
    platform::Ref<platform::Transform> myTransform_;
    platform::Ref<platform::Transform> parentTransform_;
};

}  // namespace turret
