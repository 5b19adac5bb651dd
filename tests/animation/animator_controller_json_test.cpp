/*
 * Feeds JSON text to the reader and checks both outcomes: a controller that matches the text, or
 * errors with byte offset, line, column, path and reason. Faults of form, such as a wrong type or
 * an unknown member, come from reading the text; faults of meaning, such as an unknown state, are
 * looked for once the form is right and keep the builder's wording. `Expected` works out a
 * position from a marker in the text and `Texts` prints the actual errors in the same format, so
 * comparing strings covers place and reason together.
 */
#include "platform/animation/animator_controller_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/animator_hash.h"
#include "platform/animation/animator_state_machine.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"

namespace platform {
namespace {

// Idle is deliberately not the first state, so that reading "defaultState" gives 1 and not 0.
// Folding and Wreck leave out length, loop and speed to exercise the defaults, and the Deployed
// transition has two conditions, one with a threshold and one without.
constexpr std::string_view TURRET = R"({
  "name": "Turret",
  "parameters": [
    {"name": "unfold", "type": "trigger"},
    {"name": "fold", "type": "trigger"},
    {"name": "deploySpeed", "type": "float", "default": 2},
    {"name": "broken", "type": "bool", "default": false}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Unfolding", "length": 1.5, "speedParameter": "deploySpeed"},
      {"name": "Idle", "loop": true},
      {"name": "Deployed", "loop": true, "speed": 1},
      {"name": "Folding"},
      {"name": "Wreck"}
    ],
    "transitions": [
      {"from": "Idle", "to": "Unfolding",
       "conditions": [{"parameter": "unfold", "mode": "True"}]},
      {"from": "Unfolding", "to": "Deployed", "exitTime": 1},
      {"from": "Deployed", "to": "Folding", "duration": 0.25, "offset": 0.5,
       "conditions": [{"parameter": "fold", "mode": "True"},
                      {"parameter": "deploySpeed", "mode": "Greater", "threshold": 0.5}]},
      {"from": "Folding", "to": "Idle", "exitTime": 1}
    ],
    "anyStateTransitions": [
      {"to": "Wreck", "canTransitionToSelf": false,
       "conditions": [{"parameter": "broken", "mode": "True"}]}
    ]
  }]
})";

TEST(AnimatorControllerJsonTest, ReadsEveryPartOfTheDescription) {
    AnimatorControllerJsonResult result = AnimatorControllerJson::Read(TURRET);
    // Stops the test on failure and prints the errors, since the controller is dereferenced next.
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const AnimatorController& c = *result.controller;
    EXPECT_EQ(c.Name(), "Turret");
    ASSERT_EQ(c.Parameters().size(), 4u);
    EXPECT_EQ(c.Parameters()[0].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(c.Parameters()[2].defaultFloat, 2.0f);
    EXPECT_EQ(c.Parameters()[3].type, AnimatorParameterType::Bool);

    const AnimatorController::Layer& layer = c.Layers().at(0);
    EXPECT_EQ(layer.defaultState, 1);
    EXPECT_EQ(layer.states[0].length, 1.5f);
    // The name "deploySpeed" has become index 2, its place in the parameter list.
    EXPECT_EQ(layer.states[0].speedParameter, 2);
    EXPECT_TRUE(layer.states[1].loop);
    // Folding gives just its name: a state then does not loop and lasts one second.
    EXPECT_FALSE(layer.states[3].loop);
    EXPECT_EQ(layer.states[3].length, 1.0f);
    EXPECT_EQ(layer.states[2].fullPathHash, AnimatorHash("Base Layer.Deployed"));
    // The text lists transitions per layer, but the controller keeps them on their source state,
    // so the layer's third one is the first of Deployed. `at` throws if it is missing, where an
    // index would read past the end.
    const AnimatorController::Transition& fold = layer.states[2].transitions.at(0);
    EXPECT_EQ(fold.destination, 3);
    // An omitted "exitTime" means that there is none, which differs from an exit time of 0.
    EXPECT_FALSE(fold.hasExitTime);
    EXPECT_EQ(fold.duration, 0.25f);
    EXPECT_EQ(fold.offset, 0.5f);
    ASSERT_EQ(fold.conditions.size(), 2u);
    EXPECT_EQ(fold.conditions[1].mode, AnimatorConditionMode::Greater);
    EXPECT_EQ(fold.conditions[1].threshold, 0.5f);
    EXPECT_TRUE(layer.states[0].transitions.at(0).hasExitTime);
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    EXPECT_EQ(layer.anyStateTransitions[0].destination, 4);

    // The content's machine runs: unfolding takes 1.5 s at twice the speed.
    AnimatorStateMachine machine(c);
    EXPECT_EQ(machine.GetCurrentStateInfo(0).fullPathHash, AnimatorHash("Base Layer.Idle"));
    machine.SetTrigger("unfold");
    // This step takes the transition on the trigger. It has no duration, so Unfolding is current
    // at once and starts at time 0; the quarter second is not credited to it.
    machine.Advance(0.25f);
    // Normalised time grows by 0.5 * 2 / 1.5, about 0.67, which is still short of the exit time 1.
    machine.Advance(0.5f);
    EXPECT_TRUE(machine.GetCurrentStateInfo(0).IsName("Unfolding"));
    // Another 0.25 * 2 / 1.5, about 0.33, brings it to 1 and opens the exit to Deployed.
    machine.Advance(0.25f);
    EXPECT_TRUE(machine.GetCurrentStateInfo(0).IsName("Deployed"));
}

// A fault as expected: the first occurrence of `at` in the text is where the
// faulty node starts.
struct Fault {
    // Must occur in the text, and no earlier than the faulty node. Markers therefore often carry a
    // following character or member, as "1}" does to avoid matching a 1 elsewhere.
    std::string_view at;
    // A slash-separated path from the document's root, with array indices as plain numbers; empty
    // for the root itself.
    std::string path;
    std::string reason;
};

// Builds the error by counting in the text instead of hard-coding positions, so a case can be
// reworded without recounting its columns.
std::string Expected(std::string_view text, const Fault& fault) {
    const std::size_t offset = text.find(fault.at);
    // A non-fatal check, since GoogleTest's ASSERT macros return without a value and cannot be
    // used in a function that returns a string. The marker is printed to show which case has a
    // wrong one.
    EXPECT_NE(offset, std::string_view::npos) << fault.at;
    // Finds the last newline before the node, or npos when the node is on the first line.
    const std::size_t lineStart = text.rfind('\n', offset);
    JsonError error;
    error.offset = offset;
    // Lines count from 1, so the number of newlines before the node is one less than its line.
    error.line = 1 + static_cast<std::size_t>(
                         std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    // Columns count bytes from 1. With a newline at offset 40, a node at 41 is in column 1; on the
    // first line there is no newline to subtract from, so byte 23 is column 24.
    error.column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    error.path = fault.path;
    error.reason = fault.reason;
    return error.ToString();
}

// Keeps the order of the errors, which the tests compare along with their content.
std::vector<std::string> Texts(const AnimatorControllerJsonResult& result) {
    std::vector<std::string> texts;
    for (const JsonError& e : result.errors)
        texts.push_back(e.ToString());
    return texts;
}

// A minimal valid description with one thing changed per case.
std::string Minimal(std::string_view state = R"({"name": "Idle"})", std::string_view extra = "") {
    // `extra` lands inside the layer, right after its states, so it has to begin with a comma. The
    // prefix is 46 bytes long and puts the first state's name value at column 56, a number that
    // the repeated-member case spells out; changing the prefix changes it.
    return R"({"layers": [{"name": "Base Layer", "states": [)" + std::string(state) + "]" +
           std::string(extra) + "}]}";
}

TEST(AnimatorControllerJsonTest, FaultsOfFormNameTheirPlace) {
    // Holds its text by value because many cases are assembled from pieces at run time.
    struct Case {
        const char* name;
        std::string text;
        Fault fault;
    };
    // Leaves the transition object and its array open. Each case that uses it adds the remaining
    // members and closes both with "}]".
    const std::string conditionOn = R"(, "transitions": [{"from": "Idle", "to": "Idle", )";
    // A bad or unknown member is placed at its value, not its key, while a missing one is placed
    // at the object that lacks it, with the missing name in the path. Some texts also have an
    // empty layer list or an undeclared parameter "x"; those are faults of meaning and must stay
    // unreported here. 1e39 is refused because the largest float is about 3.4e38.
    const std::vector<Case> cases = {
        {"root not an object", "[]", {"[", "", "expected an object, found an array"}},
        {"no layers", "{ }", {"{", "/layers", "missing member \"layers\""}},
        {"misspelt member",
         Minimal(R"({"name": "Idle", "lenght": 2})"),
         {"2}", "/layers/0/states/0/lenght", "unknown member \"lenght\""}},
        {"member twice",
         Minimal(R"({"name": "Idle", "name": "Busy"})"),
         {"\"Busy\"", "/layers/0/states/0/name",
          "the member \"name\" appears twice (first at line 1, column 56)"}},
        {"wrong type",
         Minimal(R"({"name": "Idle", "loop": "yes"})"),
         {"\"yes\"", "/layers/0/states/0/loop", "expected true or false, found \"yes\""}},
        {"number too large",
         Minimal(R"({"name": "Idle", "length": 1e39})"),
         {"1e39", "/layers/0/states/0/length", "the number 1e39 is too large"}},
        {"state not an object",
         Minimal(R"("Idle")"),
         {"\"Idle\"", "/layers/0/states/0", "expected an object, found \"Idle\""}},
        {"unknown parameter type",
         R"({"parameters": [{"name": "x", "type": "int"}], "layers": []})",
         {"\"int\"", "/parameters/0/type",
          "expected \"float\", \"bool\" or \"trigger\", found \"int\""}},
        {"trigger with a default",
         R"({"parameters": [{"name": "x", "type": "trigger", "default": true}], "layers": []})",
         {"true", "/parameters/0/default", "a trigger has no default; it starts unset"}},
        {"bool default of another type",
         R"({"parameters": [{"name": "x", "type": "bool", "default": 1}], "layers": []})",
         {"1}", "/parameters/0/default", "expected true or false, found 1"}},
        {"comparison without threshold",
         Minimal(R"({"name": "Idle"})",
                 conditionOn + R"("conditions": [{"parameter": "x", "mode": "Less"}]}])"),
         {"{\"parameter\"", "/layers/0/transitions/0/conditions/0/threshold",
          "missing member \"threshold\""}},
        {"threshold on a test of a flag",
         Minimal(R"({"name": "Idle"})",
                 conditionOn +
                     R"("conditions": [{"parameter": "x", "mode": "True", "threshold": 0}]}])"),
         {"0}", "/layers/0/transitions/0/conditions/0/threshold",
          "a True condition has no threshold"}},
        {"unknown condition mode",
         Minimal(R"({"name": "Idle"})",
                 conditionOn + R"("conditions": [{"parameter": "x", "mode": "Equals"}]}])"),
         {"\"Equals\"", "/layers/0/transitions/0/conditions/0/mode",
          "expected \"Greater\", \"Less\", \"True\" or \"False\", found \"Equals\""}},
        {"any-state transition with a source",
         Minimal(R"({"name": "Idle"})",
                 R"(, "anyStateTransitions": [{"from": "Idle", "to": "Idle", "exitTime": 1}])"),
         {"\"Idle\", \"to\"", "/layers/0/anyStateTransitions/0/from",
          "an any-state transition has no \"from\""}},
        {"self flag on an ordinary transition",
         Minimal(R"({"name": "Idle"})",
                 conditionOn + R"("exitTime": 1, "canTransitionToSelf": true}])"),
         {"true", "/layers/0/transitions/0/canTransitionToSelf",
          "only any-state transitions have \"canTransitionToSelf\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorControllerJsonResult result = AnimatorControllerJson::Read(c.text);
        EXPECT_FALSE(result.Ok());
        // A list of exactly one string, so an additional error fails the case as much as a wrong
        // position.
        EXPECT_EQ(Texts(result), std::vector<std::string>{Expected(c.text, c.fault)});
    }

    // Text that is not JSON at all: the reader's own fault and place.
    AnimatorControllerJsonResult result = AnimatorControllerJson::Read("{\"layers\": [}");
    ASSERT_EQ(result.errors.size(), 1u);
    // The closing brace arrives where an array element or "]" is due. Twelve bytes precede it, and
    // offsets count from 0.
    EXPECT_EQ(result.errors[0].offset, 12u);
}

TEST(AnimatorControllerJsonTest, AllFaultsOfFormAreReportedBeforeAnyOfMeaning) {
    // The unknown state "B" is not reported: the text is not built while its form is wrong.
    const std::string text =
        R"({"layers": [{"name": 7, "states": [{"name": "A", "loop": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}], "extra": {}})";
    // The unknown member comes first although it stands last in the text: an object's unknown
    // members are reported before the faults inside its known ones. Wrong values in separate
    // places are all collected, so reading does not stop at the first.
    EXPECT_EQ(
        Texts(AnimatorControllerJson::Read(text)),
        (std::vector<std::string>{
            Expected(text, {"{}", "/extra", "unknown member \"extra\""}),
            Expected(text, {"7", "/layers/0/name", "expected a string, found 7"}),
            Expected(text, {"1}", "/layers/0/states/0/loop", "expected true or false, found 1"}),
        }));
}

TEST(AnimatorControllerJsonTest, FaultsOfMeaningArePlacedOnTheirMembers) {
    const std::string text =
        "{\"parameters\": [{\"name\": \"go\", \"type\": \"trigger\"},\n"
        "                {\"name\": \"go\", \"type\": \"bool\"}],\n"
        " \"layers\": [{\"name\": \"Base Layer\", \"states\": [{\"name\": \"A\", \"length\": 0}],\n"
        "   \"transitions\": [{\"from\": \"A\", \"to\": \"B\", \"exitTime\": 1}]}]}";
    // The builder's paths, such as layers[0].states[0].length, have to be matched back to the JSON
    // member at fault, here the 0. The reason is passed on unchanged and so still says
    // parameters[0]. The longer marker for "go" skips the first, valid use of the name.
    EXPECT_EQ(Texts(AnimatorControllerJson::Read(text)),
              (std::vector<std::string>{
                  Expected(text, {"\"go\", \"type\": \"bool\"", "/parameters/1/name",
                                  "'go' is already the name of parameters[0]"}),
                  Expected(text, {"0}", "/layers/0/states/0/length",
                                  "must be a finite number of seconds above 0, not 0"}),
                  Expected(text, {"\"B\"", "/layers/0/transitions/0/to",
                                  "no state named 'B' in layer 'Base Layer'"}),
              }));
}

TEST(AnimatorControllerJsonTest, ReadsADescriptionInsideALargerDocument) {
    const std::string text = R"({"assets": {"door": {"layers": [{"name": "Base Layer",
        "states": [{"name": "Shut"}], "defaultState": "Open"}]}}})";
    JsonParseResult parsed = JsonReader::Parse(text);
    ASSERT_TRUE(parsed.Ok());
    // Reads from a node that is already parsed instead of from text, so several descriptions can
    // live in one document.
    AnimatorControllerJsonResult result =
        AnimatorControllerJson::Read(parsed.Document()["assets"]["door"]);
    ASSERT_EQ(result.errors.size(), 1u);
    // The path starts at the root of the enclosing document, not at the node passed in, and so
    // leads to the right place in the larger text.
    EXPECT_EQ(result.errors[0].path, "/assets/door/layers/0/defaultState");
    EXPECT_EQ(result.errors[0].line, 2u);
    EXPECT_EQ(result.errors[0].reason, "no state named 'Open' in layer 'Base Layer'");
}

TEST(AnimatorControllerJsonTest, LoadLogsEachFaultWithItsSource) {
    CaptureLogSink log;
    // `Load` returns the bare controller, so null is the sole sign of failure to the caller and
    // the details go to the log.
    EXPECT_EQ(AnimatorControllerJson::Load("{\"layers\": 3, \"speed\": 1}", "turret.json"),
              nullptr);
    // One error record per fault, led by the source name given to `Load`. The value 1 of "speed"
    // is at byte 23, hence column 24, and again the unknown member precedes the wrong type.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "turret.json: line 1, column 24 (byte 23) at /speed: unknown member \"speed\"",
                  "turret.json: line 1, column 12 (byte 11) at /layers: expected an array, found "
                  "3"}));
    // Drops the records of the failed load, so that the last check speaks for the good one alone.
    log.Clear();
    EXPECT_NE(AnimatorControllerJson::Load(Minimal(), "door.json"), nullptr);
    // Covers every level, so a successful load may not leave even a warning or a note.
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace platform
