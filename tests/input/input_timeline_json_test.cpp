/*
 * Checks the JSON form of an input timeline in both directions: what ToJson writes must read back
 * as the same events, and text that does not fit is refused with an exact place and reason. A
 * session built in code is the reference for the round trip and for a session file, which is also
 * replayed into one text line per frame. Faulty texts run through one table, and the place in each
 * expected error is worked out from the text itself. FromJson hands a fault back in its result,
 * while Load logs it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "tests/input/input_trace.h"

namespace platform {
namespace {

// Binary mode keeps line ends as they are. A file that cannot be opened is recorded as a failure,
// but the caller still goes on with an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string SESSION_FILE = std::string(GAME_SOURCE_DIR) + "/tests/data/input/session.json";

// The session file, built in code.
InputTimeline SessionInCode() {
    InputTimeline t;
    // Must match the session file event for event, including the order inside a frame, because the
    // two lists are compared whole. Finger 0 ends without a position and finger 1 is cancelled
    // with one, so both forms are covered.
    t.KeyDown(1, KeyCode::D)
        .MouseMove(1, {320.0f, 240.0f})
        .MouseButtonDown(2, 0)
        .TouchBegin(2, 0, {100.0f, 200.0f})
        .TouchBegin(2, 1, {200.0f, 200.0f})
        .TouchMove(3, 0, {70.0f, 200.0f})
        .TouchMove(3, 1, {230.0f, 200.0f})
        .MouseButtonUp(3, 0)
        .KeyUp(4, KeyCode::D)
        .Axis(4, "Vertical", -0.5f)
        .TouchEnd(5, 0)
        .TouchCancel(5, 1, {240.0f, 210.0f})
        .KeyDown(6, KeyCode::LeftArrow)
        .Axis(6, "Horizontal", 0.25f)
        .MouseMove(6, {0.5f, 479.5f});
    return t;
}

// Every kind of event, odd float positions and an empty timeline read back as
// written: a recorded session replays as the same events.
TEST(InputTimelineJson, WrittenTimelinesReadBackAsTheSameEvents) {
    InputTimeline odd = SessionInCode();
    // 0.1 and 1/3 have no exact binary form, and 3.4e38 is just under the float maximum. The
    // writer has to print enough digits for the same float to come back.
    odd.MouseMove(7, {0.1f, 1.0f / 3.0f}).TouchEnd(8, 2, {1e-7f, 3.4e38f});
    for (const InputTimeline& t : {SessionInCode(), odd, InputTimeline{}}) {
        const std::string text = t.ToJson();
        InputTimelineResult back = InputTimeline::FromJson(text);
        ASSERT_TRUE(back) << back.Error().ToString() << "\n" << text;
        EXPECT_EQ(back.Timeline().Events(), t.Events()) << text;
    }
    // The round trip would pass with any layout, so the exact text is fixed here: one event to a
    // line, indented by four spaces.
    EXPECT_EQ(InputTimeline{}.KeyDown(3, KeyCode::Space).ToJson(),
              "{\"events\": [\n    {\"frame\":3,\"key\":\"Space\",\"down\":true}\n]}\n");
}

TEST(InputTimelineJson, ASessionFileReplaysFrameByFrame) {
    // Has to exist before Load, which puts its fault in the log. The message with front() is
    // evaluated just when the assertion fails.
    CaptureLogSink log;
    std::optional<InputTimeline> session = InputTimeline::Load(ReadFile(SESSION_FILE), "session");
    ASSERT_TRUE(session.has_value()) << log.Texts().front();
    EXPECT_EQ(session->Events(), SessionInCode().Events());

    // One frame more than the session has events for: frame 7 shows that the held key, the mouse
    // position and the axis values last, while the down list empties.
    const std::vector<std::string> trace = testing_input::Replay(*session, 7);
    // Mouse button 0 shows up as the key Mouse0. In frame 3 the x deltas are 70 - 100 = -30 and
    // 230 - 200 = 30; frame 4 has no touch event, so both fingers are Stationary. In frame 5
    // finger 0 ends where it was and finger 1 moves by (10, 10) to its cancel position. In frame
    // 6, H is -1 from LeftArrow plus 0.25 from the axis event, which makes -0.75.
    EXPECT_EQ(trace,
              (std::vector<std::string>{
                  "held[D] down[D] up[] mouse(320, 240) | H 1 V 0",
                  "held[D,Mouse0] down[Mouse0] up[] mouse(320, 240) | 0 Began (100, 200) d(0, 0) "
                  "| 1 Began (200, 200) d(0, 0) | H 1 V 0",
                  "held[D] down[] up[Mouse0] mouse(320, 240) | 0 Moved (70, 200) d(-30, 0) | 1 "
                  "Moved (230, 200) d(30, 0) | H 1 V 0",
                  "held[] down[] up[D] mouse(320, 240) | 0 Stationary (70, 200) d(0, 0) | 1 "
                  "Stationary (230, 200) d(0, 0) | H 0 V -0.5",
                  "held[] down[] up[] mouse(320, 240) | 0 Ended (70, 200) d(0, 0) | 1 Canceled "
                  "(240, 210) d(10, 10) | H 0 V -0.5",
                  "held[LeftArrow] down[LeftArrow] up[] mouse(0.5, 479.5) | H -0.75 V -0.5",
                  "held[LeftArrow] down[] up[] mouse(0.5, 479.5) | H -0.75 V -0.5",
              }));
    EXPECT_TRUE(log.Records().empty());
}

// Ordering by frame has to be stable: if the two events of frame 2 changed places, the release
// would come before the press and J would stay held.
TEST(InputTimelineJson, EventsOfAFrameKeepTheirOrderInTheText) {
    // A press and release in one frame, listed after a later frame's event.
    InputTimelineResult result = InputTimeline::FromJson(R"({"events": [
        {"frame": 3, "key": "Space", "down": true},
        {"frame": 2, "key": "J", "down": true},
        {"frame": 2, "key": "J", "down": false}
    ]})");
    ASSERT_TRUE(result.Ok()) << result.Error().ToString();
    std::vector<std::string> texts;
    for (const InputEvent& e : result.Timeline().Events())
        texts.push_back(e.ToString());
    EXPECT_EQ(texts, (std::vector<std::string>{"frame 2: key J down", "frame 2: key J up",
                                               "frame 3: key Space down"}));
    EXPECT_TRUE(InputTimeline::FromJson(R"({"events": []})").Timeline().Empty());
}

// The expected fault: the first occurrence of `at` in the text starts the node.
struct Fault {
    // Its first match must be the faulty place, not the valid event in front. "true}" with a
    // newline after it works, because in the valid event a comma follows the brace.
    std::string_view at;
    // A JSON Pointer. For a missing member it names that member, while `at` marks the object that
    // lacks it.
    std::string path;
    std::string reason;
};

std::string Expected(std::string_view text, const Fault& fault) {
    const std::size_t offset = text.find(fault.at);
    EXPECT_NE(offset, std::string_view::npos) << fault.at;
    // Columns count from 1, so the distance from the last newline is the column: 3 after two
    // spaces. The first line has no newline before it, so there the column is offset + 1; the 60
    // in the "fps" case is byte 22 and column 23.
    const std::size_t lineStart = text.rfind('\n', offset);
    JsonError error;
    error.offset = offset;
    error.line = 1 + static_cast<std::size_t>(
                         std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    error.column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    error.path = fault.path;
    error.reason = fault.reason;
    return error.ToString();
}

// One event in an otherwise valid timeline, on the third line of the text.
std::string WithEvent(std::string_view event) {
    // The valid event takes index 0, so the tested one is /events/1 and starts at column 3. In the
    // "member twice" case the first `true` is 33 bytes into the event, hence its column 36.
    return "{\"events\": [\n  {\"frame\": 1, \"key\": \"A\", \"down\": true},\n  " +
           std::string(event) + "\n]}";
}

TEST(InputTimelineJson, TheFirstFaultIsReportedWithItsPlaceAndNothingIsGuessed) {
    struct Case {
        const char* name;
        std::string text;
        Fault fault;
    };
    // Where a text has two faults, the table also fixes which one is told: "donw" is reported as
    // unknown, not "down" as missing. For an event of two kinds, the later member is marked and
    // the earlier one is named.
    const std::vector<Case> cases = {
        {"root not an object",
         "[]",
         {"[", "", "expected an object with \"events\", found an array"}},
        {"no events", "{ }", {"{", "/events", "missing member \"events\""}},
        {"events not an array",
         R"({"events": {}})",
         {"{}", "/events", "expected an array, found an object"}},
        {"unknown root member",
         R"({"events": [], "fps": 60})",
         {"60", "/fps", "unknown member \"fps\""}},
        {"event not an object",
         WithEvent("3"),
         {"3\n", "/events/1", "expected an object, found 3"}},
        {"event of no kind",
         WithEvent(R"({"frame": 2, "down": true})"),
         {"{\"frame\": 2", "/events/1",
          "an event needs one of key, mouse, button, touch and axis"}},
        {"event of two kinds",
         WithEvent(R"({"frame": 2, "key": "B", "mouse": [1, 2]})"),
         {"[1, 2]", "/events/1/mouse",
          "an event has one of key, mouse, button, touch and axis, and this one also has "
          "\"key\""}},
        {"member twice",
         WithEvent(R"({"frame": 2, "key": "B", "down": true, "down": false})"),
         {"false", "/events/1/down",
          "the member \"down\" appears twice (first at line 3, column 36)"}},
        {"misspelt member",
         WithEvent(R"({"frame": 2, "key": "B", "donw": true})"),
         {"true}\n", "/events/1/donw", "unknown member \"donw\" in a key event"}},
        {"member of another kind",
         WithEvent(R"({"frame": 2, "mouse": [1, 2], "down": true})"),
         {"true}\n", "/events/1/down", "unknown member \"down\" in a mouse event"}},
        {"no frame",
         WithEvent(R"({"key": "B", "down": true})"),
         {"{\"key\": \"B\"", "/events/1/frame", "missing member \"frame\""}},
        {"frame 0",
         WithEvent(R"({"frame": 0, "key": "B", "down": true})"),
         {"0,", "/events/1/frame", "bad frame number 0: frames count from 1"}},
        {"fractional frame",
         WithEvent(R"({"frame": 1.5, "key": "B", "down": true})"),
         {"1.5", "/events/1/frame", "expected a whole frame number, found 1.5"}},
        {"frame as text",
         WithEvent(R"({"frame": "2", "key": "B", "down": true})"),
         {"\"2\"", "/events/1/frame", "expected a whole frame number, found \"2\""}},
        {"misspelt key",
         WithEvent(R"({"frame": 2, "key": "Spcae", "down": true})"),
         {"\"Spcae\"", "/events/1/key", "unknown key name \"Spcae\""}},
        {"key in lower case",
         WithEvent(R"({"frame": 2, "key": "space", "down": true})"),
         {"\"space\"", "/events/1/key", "unknown key name \"space\""}},
        {"key without down",
         WithEvent(R"({"frame": 2, "key": "B"})"),
         {"{\"frame\": 2", "/events/1/down", "missing member \"down\""}},
        {"down as a number",
         WithEvent(R"({"frame": 2, "key": "B", "down": 1})"),
         {"1}", "/events/1/down", "expected true or false, found 1"}},
        {"mouse position of one number",
         WithEvent(R"({"frame": 2, "mouse": [1]})"),
         {"[1]", "/events/1/mouse", "a position needs two finite numbers, found an array"}},
        {"mouse position as text",
         WithEvent(R"({"frame": 2, "mouse": [1, "2"]})"),
         {"[1, \"2\"]", "/events/1/mouse", "a position needs two finite numbers, found an array"}},
        {"button 7",
         WithEvent(R"({"frame": 2, "button": 7, "down": true})"),
         {"7,", "/events/1/button", "bad button 7: mouse buttons are 0 to 6"}},
        {"unknown touch phase",
         WithEvent(R"({"frame": 2, "touch": 0, "phase": "start", "position": [1, 2]})"),
         {"\"start\"", "/events/1/phase",
          "expected began, moved, ended or canceled, found \"start\""}},
        {"touch begin without a position",
         WithEvent(R"({"frame": 2, "touch": 0, "phase": "began"})"),
         {"{\"frame\": 2", "/events/1/position", "missing member \"position\""}},
        {"negative finger",
         WithEvent(R"({"frame": 2, "touch": -1, "phase": "began", "position": [1, 2]})"),
         {"-1", "/events/1/touch", "bad finger id -1: finger ids are 0 or more"}},
        {"axis value out of range",
         WithEvent(R"({"frame": 2, "axis": "Horizontal", "value": 1.5})"),
         {"1.5", "/events/1/value", "bad axis value 1.5: axis values are within [-1, 1]"}},
        {"axis without a name",
         WithEvent(R"({"frame": 2, "axis": "", "value": 0})"),
         {"\"\"", "/events/1/axis", "an axis needs a name"}},
        {"axis without a value",
         WithEvent(R"({"frame": 2, "axis": "Vertical"})"),
         {"{\"frame\": 2", "/events/1/value", "missing member \"value\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureLogSink log;
        InputTimelineResult result = InputTimeline::FromJson(c.text);
        // Fatal, because Error() is read next. A case that parses therefore ends the whole test,
        // and the trace tells which one it was.
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Error().ToString(), Expected(c.text, c.fault));
        // Nothing is refused later, at run time: the reader says it all.
        EXPECT_TRUE(log.Records().empty());
    }
}

TEST(InputTimelineJson, TextThatIsNotJsonAndLoadLogging) {
    InputTimelineResult result = InputTimeline::FromJson("{\"events\": [\n  {\"frame\": 1,}\n]}");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().line, 2u);
    // The place is the closing brace, where a member should follow the comma: the comma is in
    // column 14 and the brace in 15.
    EXPECT_EQ(result.Error().column, 15u);

    CaptureLogSink log;
    // The second argument is a name to put before the message, not a path to open. The fault gives
    // no value and exactly one logged error.
    EXPECT_FALSE(InputTimeline::Load(R"({"events": [], "fps": 60})", "replay.json").has_value());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "replay.json: line 1, column 23 (byte 22) at /fps: unknown member \"fps\""});
}

}  // namespace
}  // namespace platform
