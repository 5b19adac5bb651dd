#pragma once

#include <cstdint>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "turret/animation_controller_abstract.h"

namespace turret {

// The deploy animation on the runtime's animation state machine: two triggers
// start the unfold and the fold, two float parameters take the playback speeds
// (once, at creation), and the turret is folded or deployed while layer 0's
// current state is the idle or the deployed state, compared by the identifier
// of "<baseLayer>.<state name>".
//
// Without an animator the controller logs one error at creation and then does
// nothing: neither folded nor deployed, so a turret that uses it never unfolds.
class KinetraAnimationController : public AnimationControllerAbstract {
  public:
    std::string baseLayer = "Base Layer";
    std::string idleStateName;
    std::string deployedStateName;
    std::string deployTriggerName;
    std::string foldTriggerName;
    std::string deploySpeedParameterName;
    std::string foldSpeedParameterName;
    platform::Ref<platform::Animator> animator;
    // The designer's selections in the editing lists; nothing reads them at run time.
    int selectedLayerIndex = 0;
    int deployParameterIndex = 0;
    int foldParameterIndex = 0;
    int idleStateIndex = 0;
    int deployedStateIndex = 0;
    int deployTriggerIndex = 0;
    int foldTriggerIndex = 0;

    static constexpr const char* NO_ANIMATOR_ERROR =
        "KinetraAnimationController has no animator to drive: ";

    static void Describe(platform::TypeBuilder& t);

    void OnCreate() override;

    void PlayAnimationForward() override;
    void PlayAnimationBackward() override;
    bool IsIdle() const override;
    bool IsDeployed() const override;
    void Reset() override;
    void Toggle(bool _toggle) override;
    void SetDeployedState() override;

    std::int32_t IdleHash() const { return idleHash_; }
    std::int32_t DeployedHash() const { return deployedHash_; }

  private:
    std::int32_t CurrentStateHash() const;

    std::int32_t idleHash_ = 0;
    std::int32_t deployedHash_ = 0;
};

}  // namespace turret
