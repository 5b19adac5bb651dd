/*
 * Starts the unfold and the fold by raising animator triggers and reads progress back by comparing
 * layer 0's current state hash with two hashes computed at creation. OnCreate must therefore run
 * before the state queries mean anything. Each later call looks the animator up again and does
 * nothing, or answers false, when there is none.
 */
#include "turret/kinetra_animation_controller.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace turret {

void KinetraAnimationController::Describe(platform::TypeBuilder& t) {
    AnimationControllerAbstract::Describe(t);
    t.Field("baseLayer", &KinetraAnimationController::baseLayer);
    t.Field("idleStateName", &KinetraAnimationController::idleStateName);
    t.Field("deployedStateName", &KinetraAnimationController::deployedStateName);
    t.Field("deployTriggerName", &KinetraAnimationController::deployTriggerName);
    t.Field("foldTriggerName", &KinetraAnimationController::foldTriggerName);
    t.Field("deploySpeedParameterName", &KinetraAnimationController::deploySpeedParameterName);
    t.Field("foldSpeedParameterName", &KinetraAnimationController::foldSpeedParameterName);
    t.Field("animator", &KinetraAnimationController::animator);
    t.Field("selectedLayerIndex", &KinetraAnimationController::selectedLayerIndex);
    t.Field("deployParameterIndex", &KinetraAnimationController::deployParameterIndex);
    t.Field("foldParameterIndex", &KinetraAnimationController::foldParameterIndex);
    t.Field("idleStateIndex", &KinetraAnimationController::idleStateIndex);
    t.Field("deployedStateIndex", &KinetraAnimationController::deployedStateIndex);
    t.Field("deployTriggerIndex", &KinetraAnimationController::deployTriggerIndex);
    t.Field("foldTriggerIndex", &KinetraAnimationController::foldTriggerIndex);
}

void KinetraAnimationController::OnCreate() {
    // Both hashes are set before the animator is checked. With the layer "Base Layer" and a state
    // named "Folded" the hashed text is "Base Layer.Folded"; it has to equal the state's full
    // path, because it is compared with fullPathHash. Renaming the fields after creation does not
    // change the hashes.
    idleHash_ = platform::Animator::StringToHash(baseLayer + "." + idleStateName);
    deployedHash_ = platform::Animator::StringToHash(baseLayer + "." + deployedStateName);
    platform::Animator* a = animator.TryGet();
    if (a == nullptr) {
        platform::Log::Error(NO_ANIMATOR_ERROR + GetEntity().Name(), this);
        return;
    }
    // Passed only here: later changes of the two fields do not reach the machine.
    a->SetFloat(deploySpeedParameterName, deploySpeed);
    a->SetFloat(foldSpeedParameterName, foldSpeed);
}

void KinetraAnimationController::PlayAnimationForward() {
    if (platform::Animator* a = animator.TryGet()) a->SetTrigger(deployTriggerName);
}

void KinetraAnimationController::PlayAnimationBackward() {
    if (platform::Animator* a = animator.TryGet()) a->SetTrigger(foldTriggerName);
}

std::int32_t KinetraAnimationController::CurrentStateHash() const {
    const platform::Animator* a = animator.TryGet();
    return a != nullptr ? a->GetCurrentStateInfo(0).fullPathHash : 0;
}

// The animator is tested first because CurrentStateHash answers 0 without one, and 0 would match a
// hash that OnCreate has not filled yet.
bool KinetraAnimationController::IsIdle() const {
    return animator && CurrentStateHash() == idleHash_;
}

bool KinetraAnimationController::IsDeployed() const {
    return animator && CurrentStateHash() == deployedHash_;
}

// Withdraws both requests, so a trigger raised but not yet consumed cannot start a move later. The
// current state and the speeds stay as they are.
void KinetraAnimationController::Reset() {
    platform::Animator* a = animator.TryGet();
    if (a == nullptr) return;
    a->ResetTrigger(deployTriggerName);
    a->ResetTrigger(foldTriggerName);
}

void KinetraAnimationController::Toggle(bool _toggle) {
    if (platform::Animator* a = animator.TryGet()) a->SetEnabled(_toggle);
}

// Enters the state directly by its hash and raises no trigger, so it relies on OnCreate having
// computed deployedHash_.
void KinetraAnimationController::SetDeployedState() {
    if (platform::Animator* a = animator.TryGet()) a->Play(deployedHash_);
}

}  // namespace turret
