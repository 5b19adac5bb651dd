#pragma once

#include <memory>
#include <vector>

#include "platform/core/entity.h"
#include "turret/fsm_state.h"

namespace turret {

// Holds the states, in the order they were added, and the current one. The
// first state added becomes current without its entering hook. Misuse is
// logged at error level and changes nothing.
class FSMSystem {
  public:
    explicit FSMSystem(platform::Entity& npc);
    FSMSystem(const FSMSystem&) = delete;
    FSMSystem& operator=(const FSMSystem&) = delete;

    StateID CurrentStateID() const { return currentStateID; }
    // Null only while no state has been added.
    FSMState* CurrentState() const { return currentState; }
    const std::vector<std::unique_ptr<FSMState>>& States() const { return states; }

    // The machine owns its states; a refused state is dropped.
    void AddState(std::unique_ptr<FSMState> s);
    void DeleteState(StateID id);
    // Runs the old state's leaving hook, then the new one's entering hook.
    void PerformTransition(Transition trans);

  private:
    platform::Ref<platform::Entity> npc_;  // the turret's, for the event lines of a trace
    std::vector<std::unique_ptr<FSMState>> states;
    StateID currentStateID = StateID::NullStateID;
    FSMState* currentState = nullptr;
    // States deleted while current stay alive here, so currentState never dangles.
    std::vector<std::unique_ptr<FSMState>> retired;
};

}  // namespace turret
