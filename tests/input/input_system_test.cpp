/*
 * Checks how scripted input becomes the state that a game reads in each frame. A test builds an
 * InputTimeline of events tagged with frame numbers, gives it to an InputSystem through Play,
 * steps the World and compares what the system or the static Input facade then reports. Frame 1 is
 * the first step of a new world, so a timeline has to be played before the frames it names have
 * begun. Refused events and bad reads are checked through the captured log.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "tests/input/input_trace.h"

namespace platform {
namespace {

using testing_input::TouchText;

// The members depend on their order. The log is built first and destroyed last, so it covers the
// whole life of world, and input is a reference obtained from world, so it must come after it. The
// log also receives messages from the extra worlds that some tests create for themselves.
class InputTest : public ::testing::Test {
  protected:
    void Play(InputTimeline timeline) { input.Play(std::move(timeline)); }
    // One call is one frame, so the n-th call on a fresh fixture runs frame n.
    void Step() { world.Step(0.02); }

    CaptureLogSink log;
    World world;
    InputSystem& input = world.GetService<InputSystem>();
};

// ---------------------------------------------------------------- keys and buttons

// Each frame as three letters: held (H), pressed in the frame (D), released in the
// frame (U), '-' where false.
std::string Flags(bool held, bool down, bool up) {
    // Held is the state at the end of the frame's events, while the other two are edges within the
    // frame. All three are therefore independent, and "-DU" is a legal result.
    return std::string(held ? "H" : "-") + (down ? "D" : "-") + (up ? "U" : "-");
}

// One row of the table: script fills an empty timeline, and probe turns the state after each step
// into three letters. The length of frames also decides how many steps are run.
struct PressCase {
    const char* name;
    std::function<void(InputTimeline&)> script;
    std::function<std::string(const InputSystem&)> probe;
    std::vector<std::string> frames;  // from frame 1
};

std::string SpaceFlags(const InputSystem& in) {
    return Flags(in.GetKey(KeyCode::Space), in.GetKeyDown(KeyCode::Space),
                 in.GetKeyUp(KeyCode::Space));
}
// Button 1 and KeyCode::Mouse1 are two views of one state. The table presses through one and reads
// through the other, in both directions.
std::string RightButtonFlags(const InputSystem& in) {
    return Flags(in.GetMouseButton(1), in.GetMouseButtonDown(1), in.GetMouseButtonUp(1));
}
std::string Mouse1KeyFlags(const InputSystem& in) {
    return Flags(in.GetKey(KeyCode::Mouse1), in.GetKeyDown(KeyCode::Mouse1),
                 in.GetKeyUp(KeyCode::Mouse1));
}

// Events of the same frame apply in the order they were added, and the last one decides whether
// the key is held. Down then up in frame 2 gives "-DU", and up then down on a held key gives
// "HDU". The edges last for one frame, so the next frame shows "---" or "H--".
const PressCase PRESS_CASES[] = {
    {"press, hold, release",
     [](InputTimeline& t) { t.KeyDown(2, KeyCode::Space).KeyUp(4, KeyCode::Space); },
     SpaceFlags,
     {"---", "HD-", "H--", "--U", "---"}},
    {"press and release in one frame",
     [](InputTimeline& t) { t.KeyDown(2, KeyCode::Space).KeyUp(2, KeyCode::Space); },
     SpaceFlags,
     {"---", "-DU", "---"}},
    {"release and press again in one frame",
     [](InputTimeline& t) {
         t.KeyDown(1, KeyCode::Space).KeyUp(2, KeyCode::Space).KeyDown(2, KeyCode::Space);
     },
     SpaceFlags,
     {"HD-", "HDU", "H--"}},
    {"a second down while held is no new press",
     [](InputTimeline& t) {
         // Downs are not counted: after two of them, a single up in frame 3 still releases the
         // key.
         t.KeyDown(1, KeyCode::Space).KeyDown(2, KeyCode::Space).KeyUp(3, KeyCode::Space);
     },
     SpaceFlags,
     {"HD-", "H--", "--U"}},
    {"an up without a down changes nothing",
     [](InputTimeline& t) { t.KeyUp(1, KeyCode::Space); },
     SpaceFlags,
     {"---", "---"}},
    {"another key leaves it alone",
     [](InputTimeline& t) { t.KeyDown(1, KeyCode::J); },
     SpaceFlags,
     {"---"}},
    {"mouse button",
     [](InputTimeline& t) { t.MouseButtonDown(2, 1).MouseButtonUp(3, 1); },
     RightButtonFlags,
     {"---", "HD-", "--U", "---"}},
    {"a mouse button read as the key Mouse1",
     [](InputTimeline& t) { t.MouseButtonDown(1, 1).MouseButtonUp(2, 1); },
     Mouse1KeyFlags,
     {"HD-", "--U"}},
    {"the key Mouse1 pressing the mouse button",
     [](InputTimeline& t) { t.KeyDown(1, KeyCode::Mouse1).KeyUp(3, KeyCode::Mouse1); },
     RightButtonFlags,
     {"HD-", "H--", "--U"}},
    {"another button leaves it alone",
     [](InputTimeline& t) { t.MouseButtonDown(1, 0); },
     RightButtonFlags,
     {"---"}},
};

TEST_F(InputTest, PressedHeldAndReleasedAcrossFrames) {
    for (const PressCase& c : PRESS_CASES) {
        // A world per row starts the frame count at 1 again and keeps keys held by one row out of
        // the next.
        World w;
        InputSystem& in = w.GetService<InputSystem>();
        InputTimeline t;
        c.script(t);
        in.Play(t);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            w.Step(0.02);
            got.push_back(c.probe(in));
        }
        // Comparing the whole sequence makes a failure print the flags of every frame, not just
        // the first that differs.
        EXPECT_EQ(got, c.frames) << c.name;
    }
    // Even a repeated down or an up without a down is accepted silently, unlike touch events that
    // do not fit, which log an error.
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(InputTest, ButtonsAndKeysOutsideTheTablesAreNeverPressed) {
    // A real button and a real key are held, so a false below comes from the index being out of
    // range and not from there being no input at all.
    Play(InputTimeline().MouseButtonDown(1, 0).KeyDown(1, KeyCode::A));
    Step();
    for (int button : {-1, 7, 100}) {
        EXPECT_FALSE(input.GetMouseButton(button)) << button;
        EXPECT_FALSE(input.GetMouseButtonDown(button)) << button;
    }
    for (KeyCode key : {KeyCode::None, static_cast<KeyCode>(-5), static_cast<KeyCode>(5000)})
        EXPECT_FALSE(input.GetKey(key) || input.GetKeyDown(key) || input.GetKeyUp(key));
    // The valid entries still read as pressed after the bad lookups.
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKey(KeyCode::A));
}

TEST_F(InputTest, MousePositionStaysWhereTheLastMoveLeftIt) {
    Play(InputTimeline()
             .MouseMove(2, {320.0f, 240.0f})
             .MouseMove(4, {10.0f, 20.0f})
             .MouseMove(4, {0.5f, 479.0f}));
    // Entry i belongs to frame i + 1. Frame 1 comes before any move and reads the origin, frame 3
    // has no event and keeps (320, 240), and of the two moves in frame 4 the later one wins.
    const Vector3 expected[] = {
        {0.0f, 0.0f, 0.0f}, {320.0f, 240.0f, 0.0f}, {320.0f, 240.0f, 0.0f}, {0.5f, 479.0f, 0.0f}};
    for (const Vector3& e : expected) {
        Step();
        const Vector3 got = input.MousePosition();
        EXPECT_EQ(got.x, e.x) << "frame " << world.GetTime().FrameCount();
        EXPECT_EQ(got.y, e.y) << "frame " << world.GetTime().FrameCount();
        EXPECT_EQ(got.z, 0.0f);
    }
}

// ---------------------------------------------------------------- the frame's state is fixed

// Reads the facade in every phase of a frame, and posts a press from its step to
// show that nothing changes before the next frame.
struct PhaseReader : Component {
    // Must be set before the first frame runs, because Read dereferences it without a check.
    std::vector<std::string>* journal = nullptr;
    bool postFromUpdate = false;
    // Adds one line such as "update 2 -K": the phase, the frame number, then one mark each for
    // Alpha1 and K going down in that frame.
    void Read(const char* phase) {
        journal->push_back(std::string(phase) + " " +
                           std::to_string(GetWorld().GetTime().FrameCount()) + " " +
                           (Input::GetKeyDown(KeyCode::Alpha1) ? "1" : "-") +
                           (Input::GetKeyDown(KeyCode::K) ? "K" : "-"));
    }
    void OnStart() override { Read("start"); }
    void OnUpdate() override {
        Read("update");
        if (postFromUpdate) {
            // Cleared so that only the first update posts. Otherwise every update would post
            // another K.
            postFromUpdate = false;
            InputEvent e;
            e.type = InputEventType::KeyDown;
            e.key = KeyCode::K;
            GetWorld().GetService<InputSystem>().Post(e);
        }
    }
    void OnAfterUpdate() override { Read("after"); }
};

// K is posted during update 1, yet "after 1" still shows only Alpha1, and K appears in update 2.
// Frame 3 shows neither, although no key was released, because GetKeyDown is true only in the
// frame of the press.
TEST_F(InputTest, EveryHookOfAFrameSeesTheStateFixedAtItsStart) {
    std::vector<std::string> journal;
    Play(InputTimeline().KeyDown(1, KeyCode::Alpha1));
    PhaseReader& reader = world.CreateEntity("reader").AddComponent<PhaseReader>();
    reader.journal = &journal;
    reader.postFromUpdate = true;
    world.Run(3, 0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start 1 1-", "update 1 1-", "after 1 1-", "update 2 -K",
                                        "after 2 -K", "update 3 --", "after 3 --"}));
}

// Both events land in frame 1, the timeline's down first and the posted up second, so Space ends
// up not held with both edges set. In the opposite order the up would find nothing to release and
// Space would stay held.
TEST_F(InputTest, PostedEventsApplyAfterTheTimelineEventsOfTheNextFrame) {
    Play(InputTimeline().KeyDown(1, KeyCode::Space));
    InputEvent up;
    up.frame = 40;  // ignored: a posted event is for the next frame
    up.type = InputEventType::KeyUp;
    up.key = KeyCode::Space;
    input.Post(up);
    Step();
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
}

// ---------------------------------------------------------------- touches

std::vector<std::string> TouchLines(const InputSystem& in) {
    // Keeps the index order of GetTouch, so the expected lists below check the order of the
    // touches as well as their contents.
    std::vector<std::string> lines;
    for (int i = 0; i < in.TouchCount(); ++i)
        lines.push_back(TouchText(in.GetTouch(i)));
    return lines;
}

// A touch that ends or is canceled is still listed in that frame and is gone in the next, which
// leaves frame 6 empty. Deltas run from the position at the end of the previous frame: finger 1
// goes from (300, 100) to (330, 90) in frame 3, giving d(30, -10). In frame 7 the new touch also
// moves, but its phase stays Began and only the delta, d(2, 0), shows the move.
TEST_F(InputTest, TwoFingersThroughEveryPhase) {
    Play(InputTimeline()
             .TouchBegin(1, 0, {100.0f, 100.0f})
             .TouchBegin(2, 1, {300.0f, 100.0f})
             .TouchMove(2, 0, {110.0f, 100.0f})
             // Two moves in one frame: the delta is their sum.
             .TouchMove(3, 1, {320.0f, 100.0f})
             .TouchMove(3, 1, {330.0f, 90.0f})
             .TouchEnd(4, 0, {115.0f, 100.0f})
             // A move back to where the frame began is no move.
             .TouchMove(4, 1, {340.0f, 90.0f})
             .TouchMove(4, 1, {330.0f, 90.0f})
             .TouchCancel(5, 1)
             // The finger id is free again once its touch is gone.
             .TouchBegin(7, 0, {5.0f, 6.0f})
             .TouchMove(7, 0, {7.0f, 6.0f}));
    const std::vector<std::vector<std::string>> expected = {
        {"0 Began (100, 100) d(0, 0)"},
        {"0 Moved (110, 100) d(10, 0)", "1 Began (300, 100) d(0, 0)"},
        {"0 Stationary (110, 100) d(0, 0)", "1 Moved (330, 90) d(30, -10)"},
        {"0 Ended (115, 100) d(5, 0)", "1 Stationary (330, 90) d(0, 0)"},
        {"1 Canceled (330, 90) d(0, 0)"},
        {},
        {"0 Began (7, 6) d(2, 0)"},
        {"0 Stationary (7, 6) d(0, 0)"},
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        Step();
        EXPECT_EQ(TouchLines(input), expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(log.Records().empty());
}

// A touch has one phase per frame, and Ended replaces Began, so code that waits for Began never
// sees this tap. The delta is still measured from where the touch began: 4 - 1 = 3.
TEST_F(InputTest, ATouchOfASingleFrameIsSeenEndedOnly) {
    Play(InputTimeline().TouchBegin(1, 3, {1.0f, 2.0f}).TouchEnd(1, 3, {4.0f, 2.0f}));
    Step();
    EXPECT_EQ(TouchLines(input), (std::vector<std::string>{"3 Ended (4, 2) d(3, 0)"}));
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, PreviousPositionsGiveThePinchDistance) {
    // Fingers 100 px apart move to 160 px apart: the pinch opened by 60 px.
    Play(InputTimeline()
             .TouchBegin(1, 0, {100.0f, 200.0f})
             .TouchBegin(1, 1, {200.0f, 200.0f})
             .TouchMove(2, 0, {70.0f, 200.0f})
             .TouchMove(2, 1, {230.0f, 200.0f}));
    // Stops right after frame 2, so the deltas hold only that frame's moves: -30 for finger 0 and
    // +30 for finger 1.
    world.Run(2, 0.02);
    // Stops the test here if a touch is missing, since the arithmetic below needs both.
    ASSERT_EQ(Input::TouchCount(), 2);
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    // Position minus delta is where a finger was in the previous frame: 70 + 30 = 100 and 230 - 30
    // = 200, so the old distance is 100. The result is negative when the fingers move apart.
    const float before =
        Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vector2::Distance(a.position, b.position);
    EXPECT_EQ(before - now, -60.0f);
}

// A refused event leaves the touches as they were and logs one error with the frame and the
// finger. An ended finger keeps its id for the rest of that frame, so it can neither begin again
// nor move until the next one. A move and a cancel of an absent finger share the same message.
TEST_F(InputTest, TouchEventsThatDoNotFitTheFingersAreRefused) {
    struct Case {
        const char* name;
        InputTimeline timeline;
        std::vector<std::string> touchesInFrame2;
        std::string error;
    };
    const Case cases[] = {
        {"begin twice",
         InputTimeline().TouchBegin(1, 0, {1.0f, 1.0f}).TouchBegin(2, 0, {9.0f, 9.0f}),
         {"0 Stationary (1, 1) d(0, 0)"},
         "Input at frame 2: touch 0 began while that finger is still on the screen; the "
         "event is ignored."},
        {"begin again in the frame it ended",
         InputTimeline()
             .TouchBegin(1, 0, {1.0f, 1.0f})
             .TouchEnd(2, 0)
             .TouchBegin(2, 0, {9.0f, 9.0f}),
         {"0 Ended (1, 1) d(0, 0)"},
         "Input at frame 2: touch 0 began while that finger is still on the screen; the "
         "event is ignored."},
        {"move of a finger that is not touching",
         InputTimeline().TouchBegin(1, 0, {1.0f, 1.0f}).TouchMove(2, 1, {9.0f, 9.0f}),
         {"0 Stationary (1, 1) d(0, 0)"},
         "Input at frame 2: touch 1 moved or ended, but that finger is not touching; the "
         "event is ignored."},
        {"move after the end",
         InputTimeline()
             .TouchBegin(1, 0, {1.0f, 1.0f})
             .TouchEnd(2, 0)
             .TouchMove(2, 0, {9.0f, 9.0f}),
         {"0 Ended (1, 1) d(0, 0)"},
         "Input at frame 2: touch 0 moved or ended, but that finger is not touching; the "
         "event is ignored."},
        {"cancel of a finger that is not touching",
         InputTimeline().TouchCancel(2, 4),
         {},
         "Input at frame 2: touch 4 moved or ended, but that finger is not touching; the "
         "event is ignored."},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and outlives each case's world, so without this the
        // errors of earlier cases would add up and break the comparison with a single message.
        log.Clear();
        World w;
        InputSystem& in = w.GetService<InputSystem>();
        in.Play(c.timeline);
        w.Run(2, 0.02);
        EXPECT_EQ(TouchLines(in), c.touchesInFrame2) << c.name;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.name;
    }
}

// With one touch only index 0 is valid, so 1 tests just past the end and -1 tests below the start.
// The returned touch has fingerId -1, which callers can test for, and each of these two reads logs
// its own error.
TEST_F(InputTest, ReadingATouchThatIsNotThereLogsAndGivesNoFinger) {
    Play(InputTimeline().TouchBegin(1, 0, {1.0f, 1.0f}));
    Step();
    EXPECT_EQ(input.GetTouch(1).fingerId, -1);
    EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Input: there is no touch 1 (1 touches in this frame).",
                                        "Input: there is no touch -1 (1 touches in this frame)."}));
}

// ---------------------------------------------------------------- axes

TEST_F(InputTest, AxesAddTheirKeysToTheValueLastSet) {
    struct Case {
        const char* name;
        std::vector<KeyCode> held;
        std::vector<std::pair<std::string, float>> set;
        const char* axis;
        float expected;
    };
    // The result is the last value set plus the contribution of the held keys, then clamped. With
    // 0.5 set, D gives 1.5, clamped to 1, and A gives -0.5. Several keys on the same side count
    // once, and opposite keys cancel out. "Throttle" has no keys and exists only because an event
    // set it.
    const Case cases[] = {
        {"nothing", {}, {}, "Horizontal", 0.0f},
        {"D", {KeyCode::D}, {}, "Horizontal", 1.0f},
        {"A", {KeyCode::A}, {}, "Horizontal", -1.0f},
        {"left arrow", {KeyCode::LeftArrow}, {}, "Horizontal", -1.0f},
        {"A and D cancel", {KeyCode::A, KeyCode::D}, {}, "Horizontal", 0.0f},
        {"two positive keys are still 1",
         {KeyCode::D, KeyCode::RightArrow},
         {},
         "Horizontal",
         1.0f},
        {"set", {}, {{"Horizontal", 0.5f}}, "Horizontal", 0.5f},
        {"set and a positive key, clamped",
         {KeyCode::D},
         {{"Horizontal", 0.5f}},
         "Horizontal",
         1.0f},
        {"set and a negative key", {KeyCode::A}, {{"Horizontal", 0.5f}}, "Horizontal", -0.5f},
        {"the last value set wins",
         {},
         {{"Horizontal", 0.5f}, {"Horizontal", -0.25f}},
         "Horizontal",
         -0.25f},
        {"W", {KeyCode::W}, {}, "Vertical", 1.0f},
        {"down arrow", {KeyCode::DownArrow}, {}, "Vertical", -1.0f},
        {"horizontal keys leave vertical alone", {KeyCode::D}, {}, "Vertical", 0.0f},
        {"an axis that only events set", {}, {{"Throttle", -0.75f}}, "Throttle", -0.75f},
        {"a content axis", {KeyCode::E}, {}, "Turn", 1.0f},
        {"a content axis, negative", {KeyCode::Q}, {}, "Turn", -1.0f},
    };
    for (const Case& c : cases) {
        World w;
        InputSystem& in = w.GetService<InputSystem>();
        // The negative keys come first: Q pulls "Turn" to -1 and E pushes it to 1. "Horizontal"
        // and "Vertical" need no such call.
        in.DefineAxis("Turn", {KeyCode::Q}, {KeyCode::E});
        InputTimeline t;
        // The keys go down in frame 1 and are never released, so they are held when the axis is
        // read after that single step.
        for (KeyCode k : c.held)
            t.KeyDown(1, k);
        for (const auto& [name, value] : c.set)
            t.Axis(1, name, value);
        in.Play(t);
        w.Step(0.02);
        EXPECT_EQ(in.GetAxis(c.axis), c.expected) << c.name;
    }
}

// A set value is not reset between frames, and a key only adds to it while held. Frame 3 reads 1 -
// 1 = 0, and frame 4 returns to 1 once A is up, with no new axis event. Only the event in frame 5
// brings it back to 0 for good.
TEST_F(InputTest, AnAxisKeepsItsValueUntilSetAgain) {
    Play(InputTimeline()
             .Axis(2, "Horizontal", 1.0f)
             .KeyDown(3, KeyCode::A)
             .KeyUp(4, KeyCode::A)
             .Axis(5, "Horizontal", 0.0f));
    std::vector<float> got;
    for (int i = 0; i < 6; ++i) {
        Step();
        got.push_back(Input::GetAxis("Horizontal"));
    }
    EXPECT_EQ(got, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f}));
}

// The second read of "Jump" adds no message, so polling a misspelled axis every frame does not
// flood the log, while "Fire" still gets its own. Reading a name does not define it either, as
// HasAxis shows.
TEST_F(InputTest, AnUnknownAxisReadsZeroAndLogsOncePerName) {
    Step();
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("Fire"), 0.0f);
    EXPECT_FALSE(input.HasAxis("Jump"));
    EXPECT_TRUE(input.HasAxis("Vertical"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Input: the axis 'Jump' is not defined.",
                                        "Input: the axis 'Fire' is not defined."}));
}

// ---------------------------------------------------------------- playback

TEST_F(InputTest, PlaybackFromTheMiddleOfARunSkipsFramesThatHaveBegun) {
    // Frames 1 to 3 are over before Play, so the events for frames 2 and 3 are dropped with one
    // warning that counts them. They are not applied late: only C is held after frame 4.
    world.Run(3, 0.02);
    Play(InputTimeline().KeyDown(2, KeyCode::A).KeyDown(3, KeyCode::B).KeyDown(4, KeyCode::C));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"The input timeline has 2 events for frames up to 3, "
                                       "which have already begun; they are skipped."});
    EXPECT_TRUE(input.IsPlaying());
    Step();
    EXPECT_EQ(testing_input::KeyList(input, &InputSystem::GetKey), "C");
    // Playback ends by itself once the frame of the last event has run.
    EXPECT_FALSE(input.IsPlaying());
}

TEST_F(InputTest, PlayReplacesTheTimelineAndStopEndsIt) {
    Play(InputTimeline().KeyDown(1, KeyCode::A).KeyDown(3, KeyCode::B));
    Step();
    // Replaces the whole timeline, so B never goes down in frame 3. Keys already held are kept,
    // which is why A is still listed beside C.
    Play(InputTimeline().KeyDown(2, KeyCode::C));
    // Runs frames 2 and 3, the second being the one in which the dropped B event would have fired.
    world.Run(2, 0.02);
    EXPECT_EQ(testing_input::KeyList(input, &InputSystem::GetKey), "A,C");
    Play(InputTimeline().KeyUp(4, KeyCode::A));
    // Discards the pending release of A before frame 4 can apply it.
    input.Stop();
    EXPECT_FALSE(input.IsPlaying());
    Step();
    // Stopping keeps what is held.
    EXPECT_EQ(testing_input::KeyList(input, &InputSystem::GetKey), "A,C");
}

TEST_F(InputTest, AReplayGivesTheSameStatesEveryTime) {
    InputTimeline t;
    t.KeyDown(1, KeyCode::D)
        .TouchBegin(2, 0, {10.0f, 10.0f})
        .MouseMove(2, {5.0f, 5.0f})
        .TouchMove(3, 0, {20.0f, 15.0f})
        .KeyUp(3, KeyCode::D)
        .TouchEnd(4, 0)
        .Axis(4, "Vertical", -0.5f);
    const std::vector<std::string> first = testing_input::Replay(t, 5);
    EXPECT_EQ(first, testing_input::Replay(t, 5));
    // Two equal runs could still be equally wrong, so one line is pinned to known values. Index 2
    // is frame 3: D has just been released, the mouse keeps its position from frame 2, the touch
    // moved by (10, 5), and "Vertical" is still 0 because it is set only in frame 4.
    EXPECT_EQ(first[2], "held[] down[] up[D] mouse(5, 5) | 0 Moved (20, 15) d(10, 5) | H 0 V 0");
}

// ---------------------------------------------------------------- the facade

TEST(InputFacade, WithoutAWorldNothingIsPressed) {
    // A world still alive here would make the checks below read its input system, so the test
    // stops at once in that case.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::Current(), nullptr);
}

// With two worlds alive, the facade answers from newer. Each world has its own InputSystem, so the
// O played into newer never shows up in older, although both have run frame 1.
TEST(InputFacade, ReadsTheMostRecentWorld) {
    World older;
    World newer;
    newer.GetService<InputSystem>().Play(InputTimeline().KeyDown(1, KeyCode::O));
    older.Step(0.02);
    newer.Step(0.02);
    EXPECT_EQ(Input::Current(), &newer.GetService<InputSystem>());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_FALSE(older.GetService<InputSystem>().GetKeyDown(KeyCode::O));
}

}  // namespace
}  // namespace platform
