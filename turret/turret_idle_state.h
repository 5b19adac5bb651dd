#pragma once

#include "turret/fsm_state.h"

namespace turret {

class SuperTurret;

// Folded, waiting: chooses a target every frame and deploys once one is held
// (or the forced-aim switch is on).
class TurretIdleState : public FSMState {
  public:
    explicit TurretIdleState(platform::Entity& obj);

    void Reason(const platform::Ref<platform::Entity>& target) override;
    void Act(const platform::Ref<platform::Entity>& target) override;

  private:
    platform::Ref<SuperTurret> turretActor;
};

}  // namespace turret
