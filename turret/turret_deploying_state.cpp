/*
 * Runs the unfold as a handshake between two methods. Act asks for the forward animation while it
 * is idle and records the request in deploying; Reason performs DeployingEnd once that request has
 * ended in a deployed animation. Leaving clears the flag, so the next entry must ask again.
 */
#include "turret/turret_deploying_state.h"

#include "turret/super_turret.h"

namespace turret {

TurretDeployingState::TurretDeployingState(
    platform::Entity& npc_, const platform::Ref<AnimationControllerAbstract>& animation)
    : FSMState(npc_),
      animationController(animation),
      turretActor(npc_.GetComponent<SuperTurret>()) {
    stateID = StateID::Deploying;
}

void TurretDeployingState::Reason(const platform::Ref<platform::Entity>& /*target*/) {
    AnimationControllerAbstract* animation = animationController.TryGet();
    // With no animation controller there is nothing to wait for, and the transition follows at
    // once. A deployed report without a request from this state does not count.
    if (animation != nullptr && !(deploying && animation->IsDeployed())) return;
    if (animation != nullptr) animation->Reset();
    if (SuperTurret* turret = turretActor.TryGet())
        if (FSMSystem* machine = turret->GetMachineState())
            machine->PerformTransition(Transition::DeployingEnd);
}

void TurretDeployingState::Act(const platform::Ref<platform::Entity>& /*target*/) {
    AnimationControllerAbstract* animation = animationController.TryGet();
    if (animation != nullptr && animation->IsIdle()) {
        animation->PlayAnimationForward();
        deploying = true;
    }
}

void TurretDeployingState::DoBeforeLeaving() {
    deploying = false;
}

}  // namespace turret
