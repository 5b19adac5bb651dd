/*
 * Runs a finite-state machine that owns its states and keeps a pointer to the current one beside
 * its identifier. AddState fills the list, and the first state added becomes the current one, so
 * at least one must be added before PerformTransition can work. PerformTransition asks the current
 * state where a transition leads, then runs the leaving and entering hooks around the switch.
 * Refused requests are logged and leave the machine unchanged.
 */
#include "turret/fsm_system.h"

#include <string>

#include "platform/core/counters.h"
#include "platform/core/log.h"

namespace turret {

namespace {
constexpr std::string_view NULL_STATE = "FSM ERROR: Null reference is not allowed";
constexpr std::string_view DELETE_NULL_STATE =
    "FSM ERROR: NullStateID is not allowed for a real state";
constexpr std::string_view NULL_TRANSITION =
    "FSM ERROR: NullTransition is not allowed for a real transition";
}  // namespace

FSMSystem::FSMSystem(platform::Entity& npc) : npc_(npc) {}

void FSMSystem::AddState(std::unique_ptr<FSMState> s) {
    if (s == nullptr) {
        platform::Log::Error(NULL_STATE);
        return;
    }
    if (states.empty()) {
        // The raw pointer and identifier are read before the move below empties `s`. The start
        // state becomes current without a call to DoBeforeEntering.
        currentState = s.get();
        currentStateID = s->ID();
        states.push_back(std::move(s));
        return;
    }
    for (const auto& state : states) {
        // Identifiers are kept unique because deletion and transitions search by them; a refused
        // duplicate is destroyed when `s` goes out of scope.
        if (state->ID() == s->ID()) {
            platform::Log::Error("FSM ERROR: Impossible to add state " +
                                 std::string(ToName(state->ID())) +
                                 " because state has already been added");
            return;
        }
    }
    states.push_back(std::move(s));
}

void FSMSystem::DeleteState(StateID id) {
    if (id == StateID::NullStateID) {
        platform::Log::Error(DELETE_NULL_STATE);
        return;
    }
    for (auto it = states.begin(); it != states.end(); ++it) {
        if ((*it)->ID() != id) continue;
        // The current state stays current (as recorded) after its deletion.
        if (it->get() == currentState) retired.push_back(std::move(*it));
        // For the current state this removes just the emptied slot, as `retired` now owns the
        // object and keeps `currentState` valid; another state is destroyed here. Erasing
        // invalidates the iterator, so the loop must end.
        states.erase(it);
        return;
    }
    platform::Log::Error("FSM ERROR: Impossible to delete state " + std::string(ToName(id)) +
                         ". It was not on the list of states");
}

void FSMSystem::PerformTransition(Transition trans) {
    if (trans == Transition::NullTransition) {
        platform::Log::Error(NULL_TRANSITION);
        return;
    }
    if (currentState == nullptr) {
        platform::Log::Error("FSM ERROR: No state to perform transition " +
                             std::string(ToName(trans)) + " from");
        return;
    }
    const StateID id = currentState->GetOutputState(trans);
    if (id == StateID::NullStateID) {
        platform::Log::Error("FSM ERROR: State " + std::string(ToName(currentStateID)) +
                             " does not have a target state  for transition " +
                             std::string(ToName(trans)));
        return;
    }
    // Saved before the overwrite, since the counter label below names both ends of the change.
    const StateID from = currentStateID;
    currentStateID = id;
    // The label's strings are built only when something is listening; otherwise a plain count is
    // enough.
    if (platform::Counters::Listening()) {
        platform::Counters::AddFor("turret state changes", npc_.TryGet(),
                                   std::string(ToName(from)) + " -> " + std::string(ToName(id)));
    } else {
        platform::Counters::Add("turret state changes");
    }
    for (const auto& state : states) {
        if (state->ID() != id) continue;
        // The old state is left while it is still current, and the new one is entered once it is
        // current, so the pointer matches the state whose hook runs. The identifier already names
        // the new state during both hooks.
        currentState->DoBeforeLeaving();
        currentState = state.get();
        currentState->DoBeforeEntering();
        return;
    }
}

}  // namespace turret
