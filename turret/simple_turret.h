#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/i_turret.h"
#include "turret/turret_enums.h"

namespace turret {

// The light turret: no areas, lists, states or weapons, only ITurret for a body
// controller and any number of cannon controllers, so that an outside script
// aims it at TargetPosition or, past every limit, at the forced point. It is
// idle exactly while it is disabled and not forced; its controllers stay on
// and hold their parts at rest meanwhile.
class SimpleTurret : public platform::Component, public ITurret {
  public:
    static constexpr const char* NO_BODY_CONTROLLER =
        "SimpleTurret needs a Body Controller to aim: ";

    float bodyTargetingVelocity = 1.0f;
    float cannonTargetingVelocity = 1.0f;
    float cannonMaxVAngle = 180.0f;
    float cannonMinVAngle = 90.0f;
    float cannonMaxHAngle = 270.0f;
    float cannonMinHAngle = 90.0f;
    platform::Ref<BodyController> bodyController;
    std::vector<platform::Ref<CannonController>> cannonControllers;
    InterpolationType interpolationType = InterpolationType::LERP;
    Mode mode = Mode::game3D;
    // The designer's list state in the editing view; not read at run time.
    int cannonsNumber = 0;
    bool cannonsExpanded = false;

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;

    // The ordinary aim point, in world space.
    const platform::Vector3& TargetPosition() const { return targetPosition_; }
    void SetTargetPosition(const platform::Vector3& position) { targetPosition_ = position; }

    // The sum of the positions of the cannon controllers that exist over the
    // number of slots (empty slots count); the turret's own position when the
    // array is empty.
    platform::Vector3 GetCannonsPosition() const;

    // ---- ITurret ----
    bool IsIdle() const override { return !Enabled() && !forcedAim_; }
    platform::Vector3 GetTargetPosition() const override {
        return forcedAim_ ? forcedPoint_ : targetPosition_;
    }
    InterpolationType GetInterpolationType() const override { return interpolationType; }
    float GetMinVerticalAngle() const override { return cannonMinVAngle; }
    float GetMaxVerticalAngle() const override { return cannonMaxVAngle; }
    float GetMinHorizontalAngle() const override { return cannonMinHAngle; }
    float GetMaxHorizontalAngle() const override { return cannonMaxHAngle; }
    float GetBaseRotationSpeed() const override { return bodyTargetingVelocity; }
    float GetCannonRotationSpeed() const override { return cannonTargetingVelocity; }
    bool AutoDisableControllers() const override { return false; }
    Mode GetMode() const override { return mode; }
    void SetShootingPointIgnoringAllConstraints(const platform::Vector3& _position,
                                                bool _toggle) override {
        forcedPoint_ = _position;
        forcedAim_ = _toggle;
    }
    platform::Vector3 PointToShootIgnoringAllConstraints() const override { return forcedPoint_; }
    void SetPointToShootIgnoringAllConstraints(const platform::Vector3& point) override {
        forcedPoint_ = point;
    }
    bool ShootIgnoringAllConstraints() const override { return forcedAim_; }
    void SetShootIgnoringAllConstraints(bool value) override { forcedAim_ = value; }

  private:
    platform::Vector3 targetPosition_;
    platform::Vector3 forcedPoint_;
    bool forcedAim_ = false;
};

}  // namespace turret
