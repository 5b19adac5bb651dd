/*
 * Keeps one state's table of outgoing transitions, from a transition to the identifier of the
 * state it leads to. Edits that make no sense are logged and leave the table as it was, and a
 * lookup answers with the null identifier instead of failing. FSMSystem asks for that lookup when
 * it performs a transition.
 */
#include "turret/fsm_state.h"

#include <string>

#include "platform/core/log.h"

namespace turret {

namespace {
constexpr std::string_view ADD_NULL_TRANSITION =
    "FSMState ERROR: NullTransition is not allowed for a real transition";
constexpr std::string_view ADD_NULL_STATE =
    "FSMState ERROR: NullStateID is not allowed for a real ID";
constexpr std::string_view DELETE_NULL_TRANSITION = "FSMState ERROR: NullTransition is not allowed";
}  // namespace

// The identifier is still NullStateID here; a derived class has to set it.
FSMState::FSMState(platform::Entity& owner) : npc(owner) {}

void FSMState::AddTransition(Transition trans, StateID id) {
    if (trans == Transition::NullTransition) {
        platform::Log::Error(ADD_NULL_TRANSITION);
        return;
    }
    if (id == StateID::NullStateID) {
        platform::Log::Error(ADD_NULL_STATE);
        return;
    }
    // The first mapping wins: a second target for the same transition is refused, even if it is
    // the same state.
    if (map.contains(trans)) {
        // The transition's name runs straight into the last piece, as the log has always read.
        platform::Log::Error("FSMState ERROR: State " + std::string(ToName(stateID)) +
                             " already has transition " + std::string(ToName(trans)) +
                             "Impossible to assign to another state");
        return;
    }
    map.emplace(trans, id);
}

void FSMState::DeleteTransition(Transition trans) {
    if (trans == Transition::NullTransition) {
        platform::Log::Error(DELETE_NULL_TRANSITION);
        return;
    }
    // The number erased is 1 or 0, so 0 means that the transition was never mapped.
    if (map.erase(trans) > 0) return;
    platform::Log::Error("FSMState ERROR: Transition " + std::string(ToName(trans)) +
                         " passed to " + std::string(ToName(stateID)) +
                         " was not on the state's transition list");
}

StateID FSMState::GetOutputState(Transition trans) const {
    const auto found = map.find(trans);
    // AddTransition refuses NullStateID as a target, so this fallback cannot be confused with an
    // entry it made.
    return found != map.end() ? found->second : StateID::NullStateID;
}

}  // namespace turret
