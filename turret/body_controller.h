#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "turret/detail/aiming.h"
#include "turret/detail/finite_check.h"
#include "turret/i_turret.h"

namespace turret {

// The base's aiming component: turns the base about its vertical axis (3D) or
// about the depth axis (2D) towards the turret's aim point, within the
// horizontal limits, after each frame's updates.
//
// The turret hands itself over once with SetTurretActor; a full turret's
// controller then stays off until the attacking state switches it on, and
// switches itself off once the base is back at rest while the turret is idle
// (the undeploying state waits for that).
//
// Each step first puts back the rotation the previous step left, so between two
// steps the base's rotation is the controller's alone. A controller with no
// turret set takes no step at all.
//
// Order within a frame: the controllers step in the runtime's after-frame
// order, which is the order in which they first started. A full turret's
// attacking state switches its base on before its cannons, so the base steps
// first and each cannon then aims in the frame the base has just turned; a
// scene built in the same order always runs in the same order.
class BodyController : public platform::Component {
  public:
    static constexpr float POINTING_ENEMY_ANGLE_UMBRAL = 5.0f;

    static void Describe(platform::TypeBuilder&) {}

    void OnCreate() override;
    void OnAfterUpdate() override;

    void SetTurretActor(ITurret& actor);
    // True while the base points at its goal; no ordinary shot is fired otherwise.
    virtual bool IsPointingTarget() const { return pointingEnemy_; }

    const platform::Quaternion& OriginalRotation() const { return originalRotation_; }
    const platform::Quaternion& LastFrameRotation() const { return lastFrameRotation_; }
    const platform::Ref<ITurret>& TurretActor() const { return turretActor_; }

    // One aiming or resting step, as the after-frame hook runs it.
    void Step(ITurret& turret, float deltaTime);

  protected:
    platform::Ref<ITurret> turretActor_;
    platform::Quaternion originalRotation_ = platform::Quaternion::Identity();
    platform::Quaternion lastFrameRotation_ = platform::Quaternion::Identity();
    platform::Ref<platform::Transform> myTransform_;
    platform::Ref<platform::Transform> parentTransform_;
    bool pointingEnemy_ = false;

  private:
    // The rest rotation's fixed turns, read once at creation.
    detail::TurnBetween goal3D_;  // Qy(yaw) * Qx(rest x) * Qz(rest z)
    detail::TurnBetween goal2D_;  // Qy(rest y) * Qx(rest x) * Qz(roll)
    detail::StepTurn stepTurn_;
    // Rest x and z both 0: the 3D goal is a pure yaw, whose reading is its angle.
    bool yawOnlyGoal_ = false;
    float goalYaw_ = 0.0f;  // the reading of the last 3D goal when yawOnlyGoal_

    // Goal local rotations of the base.
    platform::Quaternion Calculate3DRotation(const ITurret& turret);
    platform::Quaternion Calculate2DRotation(const ITurret& turret) const;
    detail::FiniteCheck finite_;
};

}  // namespace turret
