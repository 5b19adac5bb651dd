/*
 * Describes controllers through a builder and checks what `Build` makes of them: a controller
 * whose names are resolved to indices and hashes, or a null controller with a list of path and
 * reason pairs. A table of broken cases drives the first test; for every row a fresh builder gets
 * the same valid description, then one change, then the build. The later tests cover the order of
 * errors, the resolved numbers and handles kept across many additions. Errors surface at `Build`,
 * not when an item is added, so a description may be incomplete in between.
 */
#include "platform/animation/animator_controller_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/animator_hash.h"

namespace platform {
namespace {

using Layer = AnimatorControllerBuilder::LayerBuilder;
using Mode = AnimatorConditionMode;

// A valid turret-like description that each case breaks in one place.
void Baseline(AnimatorControllerBuilder& b, Layer& layer) {
    // The order of these calls fixes the indices: deploy is 0, open 1 and speed 2. A parameter
    // added by a case is therefore parameters[3] in the expected paths.
    b.AddTrigger("deploy").AddBool("open").AddFloat("speed", 1.0f);
    // States count from 0 in the order added, so Deployed is 2 and a case's extra state is
    // states[3]. Another state here would shift those paths.
    layer.AddState("Idle").Loop(true);
    layer.AddState("Unfold").Length(2.0f).SpeedParameter("speed");
    layer.AddState("Deployed").Loop(true);
    // The two ordinary transitions take indices 0 and 1, so a case's own is transitions[2].
    // Any-state transitions are counted in a list of their own and start at 0.
    layer.AddTransition("Idle", "Unfold").When("deploy", Mode::True);
    layer.AddTransition("Unfold", "Deployed").ExitTime(1.0f);
}

// One row of the table: a change to the valid description and the complete list of errors it must
// cause.
struct BadCase {
    const char* name;
    // Gets the builder as well as the layer, since parameters and further layers are added on the
    // one, states and transitions on the other.
    std::function<void(AnimatorControllerBuilder&, Layer&)> breakIt;
    std::vector<AnimatorControllerError> expected;
};

// Every ordered comparison with NaN is false, so a range check such as `value <= 0` alone would
// let it pass. The cases that use it require a separate test for finite numbers.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The table is built on the first call and then shared by reference. Its lambdas need no capture
// for NOT_A_NUMBER because that constant has namespace scope.
const std::vector<BadCase>& BadCases() {
    static const std::vector<BadCase> cases = {
        {"state length zero",
         [](auto&, Layer& l) { l.AddState("Empty").Length(0.0f); },
         {{"layers[0].states[3].length", "must be a finite number of seconds above 0, not 0"}}},
        {"state speed not a number",
         [](auto&, Layer& l) { l.AddState("Odd").Speed(NOT_A_NUMBER); },
         {{"layers[0].states[3].speed", "must be a finite number"}}},
        {"empty state name",
         [](auto&, Layer& l) { l.AddState(""); },
         {{"layers[0].states[3].name", "must not be empty"}}},
        {"state named twice",
         [](auto&, Layer& l) { l.AddState("Idle"); },
         {{"layers[0].states[3].name", "'Idle' is already a state of layer 'Base Layer'"}}},
        {"speed parameter unknown",
         [](auto&, Layer& l) { l.AddState("Fast").SpeedParameter("quick"); },
         {{"layers[0].states[3].speedParameter", "no parameter named 'quick'"}}},
        {"speed parameter not a float",
         [](auto&, Layer& l) { l.AddState("Fast").SpeedParameter("open"); },
         {{"layers[0].states[3].speedParameter", "needs a float parameter; 'open' is a bool"}}},
        {"default state unknown",
         [](auto&, Layer& l) { l.DefaultState("Folded"); },
         {{"layers[0].defaultState", "no state named 'Folded' in layer 'Base Layer'"}}},
        {"transition to an unknown state",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Fold").When("open", Mode::False); },
         {{"layers[0].transitions[2].to", "no state named 'Fold' in layer 'Base Layer'"}}},
        {"transition from an unknown state",
         [](auto&, Layer& l) { l.AddTransition("Folding", "Idle").ExitTime(1.0f); },
         {{"layers[0].transitions[2].from", "no state named 'Folding' in layer 'Base Layer'"}}},
        {"any-state transition to an unknown state",
         [](auto&, Layer& l) { l.AddAnyStateTransition("Broken").When("open", Mode::True); },
         {{"layers[0].anyStateTransitions[0].to",
           "no state named 'Broken' in layer 'Base Layer'"}}},
        {"transition that can never fire",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle"); },
         {{"layers[0].transitions[2]",
           "a transition needs an exit time or at least one condition"}}},
        {"negative exit time",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle").ExitTime(-0.5f); },
         {{"layers[0].transitions[2].exitTime",
           "must be a finite number of at least 0, not -0.5"}}},
        {"negative duration",
         [](auto&, Layer& l) {
             // The exit time is valid and has to be there: without it or a condition, the
             // transition would also be reported as one that can never fire, and the expected list
             // holds one error.
             l.AddTransition("Deployed", "Idle").ExitTime(1.0f).Duration(-1.0f);
         },
         {{"layers[0].transitions[2].duration",
           "must be a finite number of seconds of at least 0, not -1"}}},
        {"offset of a whole length",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle").ExitTime(1.0f).Offset(1.0f); },
         {{"layers[0].transitions[2].offset", "must be in [0, 1), not 1"}}},
        {"condition on an unknown parameter",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle").When("fold", Mode::True); },
         {{"layers[0].transitions[2].conditions[0].parameter", "no parameter named 'fold'"}}},
        {"comparison of a trigger",
         [](auto&, Layer& l) {
             // The valid condition on 'open' comes first so that the bad one sits at
             // conditions[1]. This shows that the path counts conditions instead of naming just
             // the transition.
             l.AddTransition("Deployed", "Idle")
                 .When("open", Mode::True)
                 .When("deploy", Mode::Greater, 1);
         },
         {{"layers[0].transitions[2].conditions[1].mode",
           "Greater needs a float parameter; 'deploy' is a trigger"}}},
        {"trigger tested as unset",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle").When("deploy", Mode::False); },
         {{"layers[0].transitions[2].conditions[0].mode",
           "False needs a bool parameter; 'deploy' is a trigger"}}},
        {"float tested as true",
         [](auto&, Layer& l) { l.AddTransition("Deployed", "Idle").When("speed", Mode::True); },
         {{"layers[0].transitions[2].conditions[0].mode",
           "True needs a bool or trigger parameter; 'speed' is a float"}}},
        {"threshold not a number",
         [](auto&, Layer& l) {
             // Less on a float parameter is a fitting mode, which leaves the threshold as the sole
             // error.
             l.AddTransition("Deployed", "Idle").When("speed", Mode::Less, NOT_A_NUMBER);
         },
         {{"layers[0].transitions[2].conditions[0].threshold", "must be a finite number"}}},
        {"parameter named twice",
         [](AnimatorControllerBuilder& b, Layer&) { b.AddFloat("deploy"); },
         {{"parameters[3].name", "'deploy' is already the name of parameters[0]"}}},
        {"parameter without a name",
         [](AnimatorControllerBuilder& b, Layer&) { b.AddBool(""); },
         {{"parameters[3].name", "must not be empty"}}},
        {"parameter default not a number",
         [](AnimatorControllerBuilder& b, Layer&) { b.AddFloat("weight", NOT_A_NUMBER); },
         {{"parameters[3].default", "must be a finite number"}}},
        {"layer without states",
         [](AnimatorControllerBuilder& b, Layer&) { b.AddLayer("Arms"); },
         {{"layers[1].states", "a layer needs at least one state"}}},
        {"layer named twice",
         [](AnimatorControllerBuilder& b, Layer&) {
             // The second layer gets a state of its own, or the build would report
             // layers[1].states next to the repeated name.
             b.AddLayer("Base Layer").AddState("Idle").Loop(true);
         },
         {{"layers[1].name", "'Base Layer' is already the name of layers[0]"}}},
    };
    return cases;
}

TEST(AnimatorControllerBuilderTest, EachBadItemIsReportedWithItsPathAndNoControllerIsMade) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        // A new builder per row keeps one case's damage out of the next.
        AnimatorControllerBuilder builder("Turret");
        Layer layer = builder.AddLayer("Base Layer");
        // The valid part must go in before the break, because the expected indices count on it
        // being there first.
        Baseline(builder, layer);
        c.breakIt(builder, layer);
        AnimatorControllerResult result = builder.Build();
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.controller, nullptr);
        // Paths, reasons and their number must all match, so a second error that merely follows
        // from the first is a failure too.
        EXPECT_EQ(result.errors, c.expected);
    }
}

// Four problems in one description must come out of a single build: parameters first, then the
// layer's states, then its transitions, and within a transition the destination before the
// conditions.
TEST(AnimatorControllerBuilderTest, ReportsEveryProblemAtOnceInDescriptionOrder) {
    AnimatorControllerBuilder builder;
    builder.AddTrigger("go").AddTrigger("go");
    Layer layer = builder.AddLayer("Base Layer");
    layer.AddState("A").Length(-1.0f);
    // Both the destination and the parameter are unknown. The first error must not hide the second
    // one on the same transition.
    layer.AddTransition("A", "B").When("stop", Mode::True);
    AnimatorControllerResult result = builder.Build();
    ASSERT_FALSE(result.Ok());
    // The text form is path, colon and reason, one error per line, with no newline after the last.
    EXPECT_EQ(result.ErrorText(),
              "parameters[1].name: 'go' is already the name of parameters[0]\n"
              "layers[0].states[0].length: must be a finite number of seconds above 0, not -1\n"
              "layers[0].transitions[0].to: no state named 'B' in layer 'Base Layer'\n"
              "layers[0].transitions[0].conditions[0].parameter: no parameter named 'stop'");
}

TEST(AnimatorControllerBuilderTest, NeedsALayer) {
    // With no layers at all there is one error on the list itself, and its path carries no index.
    AnimatorControllerResult result = AnimatorControllerBuilder("Empty").Build();
    EXPECT_EQ(result.errors, (std::vector<AnimatorControllerError>{
                                 {"layers", "a controller needs at least one layer"}}));
}

TEST(AnimatorControllerBuilderTest, ResolvesNamesToIndicesAndIdentifiers) {
    AnimatorControllerBuilder builder("Turret");
    Layer layer = builder.AddLayer("Base Layer");
    Baseline(builder, layer);
    // Deployed is state 2, so the check further down can tell a resolved default from index 0,
    // where a layer without a chosen default starts.
    layer.DefaultState("Deployed");
    layer.AddAnyStateTransition("Idle").When("open", Mode::False).Duration(0.25f).Offset(0.5f);
    builder.AddLayer("Arms").AddState("Idle");
    AnimatorControllerResult result = builder.Build();
    // Fatal on failure, because the next line dereferences the controller, which is null when the
    // build was refused.
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const AnimatorController& c = *result.controller;

    EXPECT_EQ(c.Name(), "Turret");
    ASSERT_EQ(c.Parameters().size(), 3u);
    EXPECT_EQ(c.FindParameter("speed"), 2);
    EXPECT_EQ(c.Parameters()[2].defaultFloat, 1.0f);
    // Lookup is case-sensitive, and a miss gives -1 instead of an error.
    EXPECT_EQ(c.FindParameter("Speed"), -1);

    ASSERT_EQ(c.Layers().size(), 2u);
    const AnimatorController::Layer& base = c.Layers()[0];
    EXPECT_EQ(base.defaultState, 2);
    EXPECT_EQ(base.states[1].speedParameter, 2);
    // The full path is layer name, dot and state name. The short hash leaves out the layer, so
    // states on different layers can share it.
    EXPECT_EQ(base.states[1].fullPathHash, AnimatorHash("Base Layer.Unfold"));
    EXPECT_EQ(base.states[1].shortNameHash, AnimatorHash("Unfold"));
    // Transitions hang on their source state.
    ASSERT_EQ(base.states[0].transitions.size(), 1u);
    // The destination is an index into the same layer's states: 1 is Unfold.
    EXPECT_EQ(base.states[0].transitions[0].destination, 1);
    EXPECT_FALSE(base.states[0].transitions[0].hasExitTime);
    ASSERT_EQ(base.states[1].transitions.size(), 1u);
    EXPECT_TRUE(base.states[1].transitions[0].hasExitTime);
    EXPECT_EQ(base.states[1].transitions[0].exitTime, 1.0f);
    ASSERT_EQ(base.anyStateTransitions.size(), 1u);
    EXPECT_EQ(base.anyStateTransitions[0].duration, 0.25f);
    EXPECT_EQ(base.anyStateTransitions[0].offset, 0.5f);

    EXPECT_EQ(c.FindLayer("Arms"), 1);
    // A state is found by full path or short name, only on its own layer.
    EXPECT_EQ(c.FindState(0, AnimatorHash("Base Layer.Idle")), 0);
    EXPECT_EQ(c.FindState(0, AnimatorHash("Deployed")), 2);
    // Layer 1 has an Idle too, but its path is "Arms.Idle", so the base layer's path must not
    // match there.
    EXPECT_EQ(c.FindState(1, AnimatorHash("Base Layer.Idle")), -1);
    EXPECT_EQ(c.FindState(1, AnimatorHash("Arms.Idle")), 0);
    // There are two layers, so index 2 is out of range; it gives -1 like an unknown state.
    EXPECT_EQ(c.FindState(2, AnimatorHash("Arms.Idle")), -1);
}

// Items are added behind the back of three handles, enough to make a growing vector move its
// elements. A handle that held a plain pointer to such an element would then write to freed
// memory.
TEST(AnimatorControllerBuilderTest, HandlesStayValidWhileMoreItemsAreAdded) {
    AnimatorControllerBuilder builder;
    builder.AddTrigger("t");
    Layer first = builder.AddLayer("L0");
    auto state = first.AddState("S0");
    // This transition has neither exit time nor condition yet and would be refused if built now;
    // the late `When` call below completes it.
    auto transition = first.AddTransition("S0", "S0");
    for (int i = 0; i < 64; ++i) {
        // Every added layer needs a state, or the final build would fail for a reason unrelated to
        // the handles.
        builder.AddLayer("More" + std::to_string(i)).AddState("X");
        first.AddState("S" + std::to_string(i + 1));
        first.AddTransition("S0", "S1").ExitTime(1.0f);
    }
    // Both late writes must reach the items they were made for, S0 and its first transition,
    // although 64 more of each have been added since.
    state.Length(3.0f);
    transition.When("t", Mode::True);
    AnimatorControllerResult result = builder.Build();
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    EXPECT_EQ(result.controller->Layers()[0].states[0].length, 3.0f);
    // Index 0 is the transition added before the loop. The ones added in the loop have an exit
    // time and no conditions, so a count of 1 shows that the write landed on the right one.
    EXPECT_EQ(result.controller->Layers()[0].states[0].transitions[0].conditions.size(), 1u);
}

}  // namespace
}  // namespace platform
