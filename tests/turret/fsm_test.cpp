/*
 * Drives the state base class and the machine that runs such states, with test states that write
 * each hook call into a journal shared through the fixture. Refused calls are checked by the exact
 * text and order of the captured errors, accepted ones by the journal and the machine's own
 * queries. States are handed over by unique_ptr, so a test adds a state's transitions before
 * moving it into the machine. The first state added becomes current, and later changes go through
 * the transition map of the current state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "turret/fsm_state.h"
#include "turret/fsm_system.h"

namespace turret {
namespace {

using platform::CaptureLogSink;
using platform::LogLevel;

// A state that journals its hooks as "<ID>.<hook>".
struct JournalState : FSMState {
    // Keeps a pointer to the caller's journal, not a copy, so the journal must outlive the state.
    // Here it is a fixture member, while states and machines are locals of the test body and go
    // first.
    JournalState(platform::Entity& owner, StateID id, std::vector<std::string>& journal)
        : FSMState(owner), journal_(&journal) {
        // Set in the body because an inherited member can't appear in this constructor's
        // initialiser list.
        stateID = id;
    }
    void DoBeforeEntering() override { Say("enter"); }
    void DoBeforeLeaving() override { Say("leave"); }
    void Reason(const platform::Ref<platform::Entity>&) override { Say("reason"); }
    void Act(const platform::Ref<platform::Entity>&) override { Say("act"); }
    // Builds the entry from the state's own identifier at the time of the call, so an Idle state
    // being left adds "Idle.leave". Entries from several states land in one list, which makes the
    // order between states testable.
    void Say(const char* what) { journal_->push_back(std::string(ToName(ID())) + "." + what); }
    std::vector<std::string>* journal_;
};

// GoogleTest builds a fresh fixture for each test, so the journal and the captured log start empty
// every time.
class FsmTest : public ::testing::Test {
  protected:
    platform::World world;
    // Members are initialised in declaration order, so world has to stay above this line.
    platform::Entity& npc = world.CreateEntity("npc");
    CaptureLogSink log;
    std::vector<std::string> journal;

    // Returns the concrete type, still owned by the caller, so that transitions can be added
    // before ownership moves to a machine.
    std::unique_ptr<JournalState> Make(StateID id) {
        return std::make_unique<JournalState>(npc, id, journal);
    }
};

// Six calls, of which only the third is accepted; the other five log one error each, in call
// order.
TEST_F(FsmTest, TransitionMapRefusesMisuseWithExactMessages) {
    JournalState s(npc, StateID::Idle, journal);
    s.AddTransition(Transition::NullTransition, StateID::Deploying);
    s.AddTransition(Transition::TargetInRange, StateID::NullStateID);
    // Accepted only because the call before it stored nothing. Had the NullStateID target been
    // kept, this one would be refused as a duplicate.
    s.AddTransition(Transition::TargetInRange, StateID::Deploying);
    s.AddTransition(Transition::TargetInRange, StateID::Attacking);  // already mapped
    s.DeleteTransition(Transition::NullTransition);
    s.DeleteTransition(Transition::LostTarget);

    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "FSMState ERROR: NullTransition is not allowed for a real transition",
                  "FSMState ERROR: NullStateID is not allowed for a real ID",
                  "FSMState ERROR: State Idle already has transition TargetInRangeImpossible to "
                  "assign to another state",
                  "FSMState ERROR: NullTransition is not allowed",
                  "FSMState ERROR: Transition LostTarget passed to Idle was not on the state's "
                  "transition list",
              }));
    EXPECT_EQ(s.GetOutputState(Transition::TargetInRange), StateID::Deploying);  // first entry kept
    // A transition that was never mapped answers NullStateID, the same answer a deleted one gives
    // below.
    EXPECT_EQ(s.GetOutputState(Transition::NoLife), StateID::NullStateID);
    s.DeleteTransition(Transition::TargetInRange);
    EXPECT_EQ(s.GetOutputState(Transition::TargetInRange), StateID::NullStateID);
}

// Four calls leave two states: the null pointer and the second Idle are each refused with an
// error, and neither disturbs the states already held.
TEST_F(FsmTest, FirstStateBecomesCurrentWithoutEnteringAndDuplicatesAreRefused) {
    FSMSystem machine(npc);
    machine.AddState(nullptr);
    machine.AddState(Make(StateID::Idle));
    machine.AddState(Make(StateID::Attacking));
    machine.AddState(Make(StateID::Idle));
    // Becoming current through AddState runs no hook, so work placed in DoBeforeEntering does not
    // happen for the starting state.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.CurrentStateID(), StateID::Idle);
    EXPECT_EQ(machine.CurrentState()->ID(), StateID::Idle);
    EXPECT_EQ(machine.States().size(), 2U);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "FSM ERROR: Null reference is not allowed",
                  "FSM ERROR: Impossible to add state Idle because state has already been added",
              }));
}

// Refused transitions come first, so that the empty journal and the unchanged state prove they had
// no effect before the valid one is tried.
TEST_F(FsmTest, PerformTransitionRunsLeavingThenEnteringAndLogsUnknownTransitions) {
    FSMSystem machine(npc);
    auto idle = Make(StateID::Idle);
    idle->AddTransition(Transition::TargetInRange, StateID::Attacking);
    idle->AddTransition(Transition::NoLife, StateID::Dead);  // no Dead state in this machine
    machine.AddState(std::move(idle));
    machine.AddState(Make(StateID::Attacking));

    machine.PerformTransition(Transition::NullTransition);
    machine.PerformTransition(Transition::LostTarget);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "FSM ERROR: NullTransition is not allowed for a real transition",
                  "FSM ERROR: State Idle does not have a target state  for transition LostTarget",
              }));
    EXPECT_EQ(machine.CurrentStateID(), StateID::Idle);
    EXPECT_TRUE(journal.empty());

    machine.PerformTransition(Transition::TargetInRange);
    // The old state's leaving hook must finish before the new state's entering hook starts;
    // swapping them would reverse these entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.leave", "Attacking.enter"}));
    // The identifier and the state object are checked separately because they can differ, as the
    // next test shows.
    EXPECT_EQ(machine.CurrentStateID(), StateID::Attacking);
    EXPECT_EQ(machine.CurrentState()->ID(), StateID::Attacking);
}

// Idle maps NoLife to Dead, but no Dead state was added. The identifier moves to Dead while
// CurrentState() still returns the Idle object, and neither hook runs, so code reading the two
// must not assume they agree.
TEST_F(FsmTest, TransitionToAStateTheMachineDoesNotHoldOnlyRecordsTheIdentifier) {
    FSMSystem machine(npc);
    auto idle = Make(StateID::Idle);
    idle->AddTransition(Transition::NoLife, StateID::Dead);
    machine.AddState(std::move(idle));
    machine.PerformTransition(Transition::NoLife);
    EXPECT_EQ(machine.CurrentStateID(), StateID::Dead);
    EXPECT_EQ(machine.CurrentState()->ID(), StateID::Idle);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FsmTest, DeleteStateLogsMisuseAndKeepsTheCurrentStateUsable) {
    FSMSystem machine(npc);
    auto idle = Make(StateID::Idle);
    idle->AddTransition(Transition::TargetInRange, StateID::Attacking);
    machine.AddState(std::move(idle));
    machine.AddState(Make(StateID::Attacking));
    machine.DeleteState(StateID::NullStateID);
    machine.DeleteState(StateID::Dead);
    // Logs no error, unlike the two calls above. The state leaves the list, so one remains, but
    // its object has to stay alive for the transition made below.
    machine.DeleteState(StateID::Idle);  // the current one
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "FSM ERROR: NullStateID is not allowed for a real state",
                  "FSM ERROR: Impossible to delete state Dead. It was not on the list of states",
              }));
    EXPECT_EQ(machine.States().size(), 1U);
    EXPECT_EQ(machine.CurrentStateID(), StateID::Idle);
    // The deleted current state still answers, and can still be left.
    machine.PerformTransition(Transition::TargetInRange);
    // "Idle.leave" shows that the deleted state's map and hook were both still used.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.leave", "Attacking.enter"}));
}

// With no states there is no current one to ask for a target, so the call must log and return
// without touching the null state.
TEST_F(FsmTest, TransitionOnAnEmptyMachineIsLoggedNotFollowed) {
    FSMSystem machine(npc);
    machine.PerformTransition(Transition::TargetInRange);
    EXPECT_EQ(log.Count(LogLevel::Error), 1U);
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

}  // namespace
}  // namespace turret
