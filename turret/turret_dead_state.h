#pragma once

#include "turret/fsm_state.h"

namespace turret {

// Out of action: no transitions, nothing done.
class TurretDeadState : public FSMState {
  public:
    explicit TurretDeadState(platform::Entity& owner) : FSMState(owner) { stateID = StateID::Dead; }

    void Reason(const platform::Ref<platform::Entity>& /*target*/) override {}
    void Act(const platform::Ref<platform::Entity>& /*target*/) override {}
};

}  // namespace turret
