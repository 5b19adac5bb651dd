#pragma once

#include "platform/math/vector3.h"
#include "turret/turret_enums.h"

namespace turret {

// What the aiming controllers and the recoil component ask of a turret. Angle
// limits are degrees in the limit frame: a raw Euler angle e becomes e - 180
// (plus 360 when negative), so 180 is straight ahead or level.
class ITurret {
  public:
    virtual ~ITurret() = default;

    // Nothing to aim at: the controllers return their parts to rest.
    virtual bool IsIdle() const = 0;
    virtual platform::Vector3 GetTargetPosition() const = 0;
    virtual InterpolationType GetInterpolationType() const = 0;
    // Highest elevation allowed (smaller value) and lowest (larger value).
    virtual float GetMinVerticalAngle() const = 0;
    virtual float GetMaxVerticalAngle() const = 0;
    // Leftmost direction allowed (smaller value) and rightmost (larger value).
    virtual float GetMinHorizontalAngle() const = 0;
    virtual float GetMaxHorizontalAngle() const = 0;
    virtual float GetBaseRotationSpeed() const = 0;
    virtual float GetCannonRotationSpeed() const = 0;
    // The controllers switch themselves off once their part is at rest while idle.
    virtual bool AutoDisableControllers() const = 0;
    virtual Mode GetMode() const = 0;
    virtual void SetShootingPointIgnoringAllConstraints(const platform::Vector3& _position,
                                                        bool _toggle) = 0;
    // The forced aim point and the forced-aim switch: while the switch is on the
    // turret aims at and fires at the point, and no limit or test applies.
    virtual platform::Vector3 PointToShootIgnoringAllConstraints() const = 0;
    virtual void SetPointToShootIgnoringAllConstraints(const platform::Vector3& point) = 0;
    virtual bool ShootIgnoringAllConstraints() const = 0;
    virtual void SetShootIgnoringAllConstraints(bool value) = 0;
};

}  // namespace turret
