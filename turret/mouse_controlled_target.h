#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "turret/abstract_weapon.h"
#include "turret/simple_turret.h"

namespace turret {

// Swings `rotateTarget` around `rotationPivot` by the direction of the mouse's
// motion (not its size), makes `targetTurret` follow it with forced aiming
// (past every limit), and fires `weapon` along `shootPoint` on a click.
class MouseControlledTarget : public platform::Component {
  public:
    static constexpr const char* NO_WEAPON = "MouseControlledTarget has no weapon: ";

    platform::Ref<platform::Transform> rotationPivot;
    platform::Ref<platform::Transform> rotateTarget;
    platform::Ref<SimpleTurret> targetTurret;
    platform::Ref<AbstractWeapon> weapon;
    platform::Ref<platform::Transform> shootPoint;
    float mouseSensivity = 1.0f;

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;

    const platform::Vector3& OldMousePosition() const { return oldMousePosition_; }

  private:
    platform::Vector3 oldMousePosition_;
};

}  // namespace turret
