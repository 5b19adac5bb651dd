#include "platform/animation/animator.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

void Animator::Describe(TypeBuilder& t) {
    t.Field("controller", &Animator::controller);
}

AnimatorStateMachine& Animator::Machine() const {
    // Compared by identity, not address: a controller that died and a new one at the
    // same address must not share a binding.
    const ObjectId id = controller.Exists() ? controller.Id() : ObjectId{};
    if (id != boundId_) {
        machine_.Bind(controller.TryGet(), this);
        boundId_ = id;
    }
    return machine_;
}

void Animator::OnAfterUpdate() {
    Machine().Advance(GetWorld().GetTime().DeltaTime());
}

}  // namespace platform
