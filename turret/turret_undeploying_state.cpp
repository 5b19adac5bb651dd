/*
 * Folds the turret in two phases, divided by deployingAnimationStarted. Before the flag is set,
 * Reason can still go back through TargetInRange, while Act waits for the aiming controllers to be
 * off and the animation to be deployed. Once Act has started the backward animation, targets are
 * ignored and Reason waits for idle.
 */
#include "turret/turret_undeploying_state.h"

#include "turret/super_turret.h"

namespace turret {

TurretUndeployingState::TurretUndeployingState(
    platform::Entity& npc_, const std::vector<CannonInfo>& turretCannons,
    const platform::Ref<BodyController>& body,
    const platform::Ref<AnimationControllerAbstract>& animation)
    : FSMState(npc_),
      turretActor(npc_.GetComponent<SuperTurret>()),
      cannons(&turretCannons),
      baseController(body),
      animationController(animation) {
    stateID = StateID::UnDeploying;
}

void TurretUndeployingState::Reason(const platform::Ref<platform::Entity>& /*target*/) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    FSMSystem* machine = turret->GetMachineState();
    if (machine == nullptr) return;
    // The choice is made before the test below, so a target found here is acted on in the same
    // call.
    if (!turret->Target() && !deployingAnimationStarted) turret->ChooseNewTarget();
    if (turret->Target() && !deployingAnimationStarted) {
        machine->PerformTransition(Transition::TargetInRange);
        return;
    }
    AnimationControllerAbstract* animation = animationController.TryGet();
    // With no animation controller there is no fold to await: unless a target is held,
    // DeployingEnd follows at once, even if cannons are still turning.
    if ((deployingAnimationStarted && animation != nullptr && animation->IsIdle()) ||
        animation == nullptr) {
        if (animation != nullptr) animation->Reset();
        machine->PerformTransition(Transition::DeployingEnd);
    }
}

void TurretUndeployingState::Act(const platform::Ref<platform::Entity>& /*target*/) {
    // The state lives inside the turret that owns the array, so the pointer is
    // valid whenever the turret steps this state.
    bool allCannonsOff = true;
    // A cannon without a controller does not hold up the fold, and an empty array counts as all
    // off.
    for (const CannonInfo& cannon : *cannons) {
        const CannonController* controller = cannon.cannonController.TryGet();
        if (controller != nullptr && controller->Enabled()) {
            allCannonsOff = false;
            break;
        }
    }
    AnimationControllerAbstract* animation = animationController.TryGet();
    const BodyController* body = baseController.TryGet();
    const bool baseReady =
        animation != nullptr && animation->IsDeployed() && (body == nullptr || !body->Enabled());
    // baseReady implies a non-null animation, which is why the pointer is used below without
    // another test.
    if (allCannonsOff && baseReady) {
        animation->PlayAnimationBackward();
        deployingAnimationStarted = true;
    }
}

void TurretUndeployingState::DoBeforeLeaving() {
    deployingAnimationStarted = false;
}

}  // namespace turret
