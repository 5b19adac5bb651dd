#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/i_turret.h"

namespace turret {

// The base's aiming component. The turret hands itself over once with
// SetTurretActor; a full turret's controller then stays off until the attacking
// state switches it on, and switches itself off once the base is back at rest
// while the turret is idle (the undeploying state waits for that).
class BodyController : public platform::Component {
  public:
    static constexpr float POINTING_ENEMY_ANGLE_UMBRAL = 5.0f;

    static void Describe(platform::TypeBuilder&) {}

    void OnCreate() override;

    void SetTurretActor(ITurret& actor);
    // True while the base points at its goal; no ordinary shot is fired otherwise.
    virtual bool IsPointingTarget() const { return pointingEnemy_; }

  protected:
    platform::Ref<ITurret> turretActor_;
    platform::Quaternion originalRotation_ = platform::Quaternion::Identity();
    platform::Quaternion lastFrameRotation_ = platform::Quaternion::Identity();
    platform::Ref<platform::Transform> myTransform_;
    platform::Ref<platform::Transform> parentTransform_;
    bool pointingEnemy_ = false;
};

}  // namespace turret
