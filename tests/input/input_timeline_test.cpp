/*
 * Checks how a timeline is filled through its chained calls and through Add. Events may be added
 * in any frame order and are kept sorted by frame, with ties in the order of addition. An event
 * that cannot be applied is dropped with one logged error, leaving the timeline as it was, and the
 * last test holds the limits that still pass.
 */
#include "platform/input/input_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

std::vector<std::string> Texts(const InputTimeline& t) {
    std::vector<std::string> out;
    for (const InputEvent& e : t.Events())
        out.push_back(e.ToString());
    return out;
}

TEST(InputTimeline, EventsStayInFrameOrderAndInAdditionOrderWithinAFrame) {
    InputTimeline t;
    // Frame 5 is added first and frame 1 in the middle, so appending alone would fail. The two
    // events of frame 3 have three other additions between them and still keep their order.
    t.KeyDown(5, KeyCode::A)
        .MouseMove(3, {1.0f, 2.0f})
        .KeyUp(5, KeyCode::A)
        .TouchBegin(1, 2, {3.0f, 4.0f})
        .Axis(5, "Horizontal", -0.5f)
        .MouseButtonDown(3, 0);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{
                            "frame 1: touch 2 began at (3, 4)",
                            "frame 3: mouse at (1, 2)",
                            "frame 3: mouse button 0 down",
                            "frame 5: key A down",
                            "frame 5: key A up",
                            "frame 5: axis Horizontal = -0.5",
                        }));
    EXPECT_EQ(t.LastFrame(), 5);
    // An empty timeline answers 0, which is below the first valid frame, 1.
    EXPECT_EQ(InputTimeline().LastFrame(), 0);
}

TEST(InputTimeline, EventsThatCanNotBeAppliedAreRefusedWithALoggedError) {
    struct Case {
        // A function, so that calls with different arguments fit in one table.
        std::function<void(InputTimeline&)> add;
        std::string error;
    };
    // NaN compares false with everything, so a check written as "below -1 or above 1" would let it
    // through.
    const float nan = std::nanf("");
    // The logged text holds the event as it was given. The value 200 has no key name and the last
    // axis has an empty one, which is why two spaces stand together in "key  down" and "axis  =
    // 0".
    const Case cases[] = {
        {[](InputTimeline& t) { t.KeyDown(0, KeyCode::A); },
         "The input event (frame 0: key A down) is refused: frames count from 1."},
        {[](InputTimeline& t) { t.KeyUp(-3, KeyCode::A); },
         "The input event (frame -3: key A up) is refused: frames count from 1."},
        {[](InputTimeline& t) { t.KeyDown(1, KeyCode::None); },
         "The input event (frame 1: key None down) is refused: the event names no key."},
        {[](InputTimeline& t) { t.KeyDown(1, static_cast<KeyCode>(200)); },
         "The input event (frame 1: key  down) is refused: the event names no key."},
        {[](InputTimeline& t) { t.MouseButtonDown(1, 7); },
         "The input event (frame 1: mouse button 7 down) is refused: mouse buttons are 0 to 6."},
        {[](InputTimeline& t) { t.MouseButtonUp(1, -1); },
         "The input event (frame 1: mouse button -1 up) is refused: mouse buttons are 0 to 6."},
        {[nan](InputTimeline& t) {
             t.MouseMove(1, {nan, 0.0f});
         },
         "The input event (frame 1: mouse at (NaN, 0)) is refused: a position needs two finite "
         "numbers."},
        {[](InputTimeline& t) {
             t.TouchBegin(1, -1, {0.0f, 0.0f});
         },
         "The input event (frame 1: touch -1 began at (0, 0)) is refused: finger ids are 0 or "
         "more."},
        {[](InputTimeline& t) { t.Axis(1, "Horizontal", 1.5f); },
         "The input event (frame 1: axis Horizontal = 1.5) is refused: axis values are within "
         "[-1, 1]."},
        {[nan](InputTimeline& t) { t.Axis(1, "Horizontal", nan); },
         "The input event (frame 1: axis Horizontal = NaN) is refused: axis values are within "
         "[-1, 1]."},
        {[](InputTimeline& t) { t.Axis(1, "", 0.0f); },
         "The input event (frame 1: axis  = 0) is refused: an axis needs a name."},
        {[](InputTimeline& t) {
             // Built by hand to leave the position out. The expected text shows the defaults of a
             // new event: frame 1 and finger 0.
             InputEvent e;
             e.type = InputEventType::TouchMove;
             t.Add(e);
         },
         "The input event (frame 1: touch 0 moved) is refused: the event needs a position."},
    };
    for (const Case& c : cases) {
        // A new sink and timeline for each case, so the log must hold this case's error and no
        // other.
        CaptureLogSink log;
        InputTimeline t;
        c.add(t);
        EXPECT_TRUE(t.Empty()) << c.error;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    }
}

TEST(InputTimeline, BoundaryValuesAreAccepted) {
    CaptureLogSink log;
    InputTimeline t;
    // Both ends of each range are included: buttons 0 and 6, axis values -1 and 1, finger 0.
    // Positions need not lie on a screen, and a touch may end without one.
    t.KeyDown(1, KeyCode::Mouse6)
        .MouseButtonDown(1, 6)
        .MouseButtonDown(1, 0)
        .Axis(1, "Horizontal", -1.0f)
        .Axis(1, "Horizontal", 1.0f)
        .TouchBegin(1, 0, {-5.0f, 100000.0f})
        .TouchEnd(2, 0);
    // Seven calls, seven events: the second Horizontal value in frame 1 does not replace the
    // first.
    EXPECT_EQ(t.Size(), 7u);
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace platform
