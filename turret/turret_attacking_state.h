#pragma once

#include "platform/math/vector3.h"
#include "turret/fsm_state.h"

namespace turret {

class SuperTurret;

// Aiming and firing: switches the aiming controllers on when entered, fires
// every frame at the target (or at the forced point), and performs LostTarget
// when there is nothing left to aim at.
class TurretAttackingState : public FSMState {
  public:
    explicit TurretAttackingState(platform::Entity& npc);

    void DoBeforeEntering() override;
    void DoBeforeLeaving() override;
    void Reason(const platform::Ref<platform::Entity>& target) override;
    void Act(const platform::Ref<platform::Entity>& target) override;

    // Fires every cannon that has a weapon at once, without any test.
    void ForceShot(const platform::Ref<platform::Entity>& newTarget);

  private:
    void Shoot(const platform::Ref<platform::Entity>& newTarget, bool forceShot);
    void ShootAtPointIgnoringAllConstraints(const platform::Vector3& _point);
    platform::Vector3 GetCenterOfShootPoints() const;
    platform::Vector3 GetCenterOfShootCannons() const;

    platform::Ref<SuperTurret> turretActor;
};

}  // namespace turret
