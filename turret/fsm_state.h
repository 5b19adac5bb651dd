#pragma once

#include <map>

#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "turret/turret_enums.h"

namespace turret {

// A state of a finite-state machine: its identifier and the transitions that
// leave it, each to the identifier of the state it leads to.
class FSMState {
  public:
    explicit FSMState(platform::Entity& npc);
    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // The entity that owns the machine.
    platform::Ref<platform::Entity> npc;

    StateID ID() const { return stateID; }

    // Misuse (a null transition or state, a transition already mapped) is logged
    // and changes nothing.
    void AddTransition(Transition trans, StateID id);
    void DeleteTransition(Transition trans);
    // NullStateID when this state has no entry for `trans`.
    StateID GetOutputState(Transition trans) const;

    virtual void DoBeforeEntering() {}
    virtual void DoBeforeLeaving() {}
    // Decides whether to leave the state; may perform a transition on the machine.
    virtual void Reason(const platform::Ref<platform::Entity>& target) = 0;
    // The state's work for this frame.
    virtual void Act(const platform::Ref<platform::Entity>& target) = 0;

  protected:
    std::map<Transition, StateID> map;
    StateID stateID = StateID::NullStateID;
};

}  // namespace turret
