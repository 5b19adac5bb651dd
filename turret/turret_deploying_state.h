#pragma once

#include "turret/animation_controller_abstract.h"
#include "turret/fsm_state.h"

namespace turret {

class SuperTurret;

// Unfolding: asks for the unfold while the animation rests folded, and ends once
// it reports deployed. The target is not consulted: a started unfold runs to its end.
class TurretDeployingState : public FSMState {
  public:
    TurretDeployingState(platform::Entity& npc,
                         const platform::Ref<AnimationControllerAbstract>& animationController);

    void Reason(const platform::Ref<platform::Entity>& target) override;
    void Act(const platform::Ref<platform::Entity>& target) override;
    void DoBeforeLeaving() override;

  private:
    platform::Ref<AnimationControllerAbstract> animationController;
    platform::Ref<SuperTurret> turretActor;
    bool deploying = false;
};

}  // namespace turret
