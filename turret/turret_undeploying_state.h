#pragma once

#include <vector>

#include "turret/animation_controller_abstract.h"
#include "turret/body_controller.h"
#include "turret/cannon_info.h"
#include "turret/fsm_state.h"

namespace turret {

class SuperTurret;

// Returning to rest and folding up. Until the fold starts, a fresh choice runs
// every frame and a target found sends the turret back to attacking; the fold
// starts once every aiming controller has switched itself off.
class TurretUndeployingState : public FSMState {
  public:
    // `cannons` is the turret's own array, shared, not copied.
    TurretUndeployingState(platform::Entity& npc, const std::vector<CannonInfo>& cannons,
                           const platform::Ref<BodyController>& baseController,
                           const platform::Ref<AnimationControllerAbstract>& animationController);

    void Reason(const platform::Ref<platform::Entity>& target) override;
    void Act(const platform::Ref<platform::Entity>& target) override;
    void DoBeforeLeaving() override;

  private:
    platform::Ref<SuperTurret> turretActor;
    const std::vector<CannonInfo>* cannons;
    platform::Ref<BodyController> baseController;
    platform::Ref<AnimationControllerAbstract> animationController;
    bool deployingAnimationStarted = false;
};

}  // namespace turret
