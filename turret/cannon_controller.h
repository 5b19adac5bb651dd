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

// One cannon's aiming component: pitches the cannon towards the turret's aim
// point within the vertical limits, after each frame's updates (3D only: in
// game2D a cannon never turns, always counts as pointing and switches itself
// off at its first step).
//
// Its transform stands for the cannon: the forward axis (up axis in game2D) is
// the firing direction and its position the origin of the cannon's
// line-of-sight ray. The cannon works in its parent's current frame, whatever
// the base did earlier in the same frame.
class CannonController : public platform::Component {
  public:
    static constexpr float POINTING_ENEMY_ANGLE_UMBRAL = 5.0f;

    // Shown to the designer but overwritten at creation: the cannon's own
    // transform and its parent (itself when it has none).
    platform::Ref<platform::Transform> myTransform;
    platform::Ref<platform::Transform> parentTransform;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("myTransform", &CannonController::myTransform);
        t.Field("parentTransform", &CannonController::parentTransform);
    }

    void OnCreate() override;
    void OnAfterUpdate() override;

    void SetTurretActor(ITurret& actor);
    // With VisibilityPrecissionLevel None a cannon fires only while this is true.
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
    bool pointingEnemy_ = false;

  private:
    // Qy(rest y) * Qx(pitch) * Qz(rest z), from the rest rotation read once at
    // creation.
    detail::TurnBetween goal_;
    detail::StepTurn stepTurn_;
    detail::FiniteCheck finite_;
};

}  // namespace turret
