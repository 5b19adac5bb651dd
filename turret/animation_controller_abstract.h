#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace turret {

// Unfolds and folds a turret. The deploying, attacking and undeploying states
// call it: PlayAnimationForward while IsIdle, Reset once IsDeployed; Toggle
// around the attack; PlayAnimationBackward once the parts rest, Reset once idle.
class AnimationControllerAbstract : public platform::Component {
  public:
    float deploySpeed = 1.0f;
    float foldSpeed = 1.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("deploySpeed", &AnimationControllerAbstract::deploySpeed);
        t.Field("foldSpeed", &AnimationControllerAbstract::foldSpeed);
    }

    virtual void PlayAnimationForward() = 0;
    virtual void PlayAnimationBackward() = 0;
    // Resting folded / resting unfolded; both false while moving between them.
    virtual bool IsIdle() const = 0;
    virtual bool IsDeployed() const = 0;
    // Drops start requests that have not taken effect yet.
    virtual void Reset() = 0;
    // While off, the animation does not move the turret's parts.
    virtual void Toggle(bool _toggle) = 0;
    virtual void SetDeployedState() = 0;
};

}  // namespace turret
