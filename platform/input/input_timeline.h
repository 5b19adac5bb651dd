#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"

namespace platform {

class InputTimelineResult;

// A scripted input source: events keyed by the frame at whose start they apply
// (the world's frame count, the first frame is 1), played by InputSystem::Play.
// Built in code, chained:
//     InputTimeline t;
//     t.KeyDown(10, KeyCode::Space).KeyUp(11, KeyCode::Space).MouseMove(12, {320, 240});
// or read from JSON (FromJson). Events stay in frame order; events of one frame
// apply in the order they were added. An event that can't be applied (frame 0,
// button 9, axis value 2) is refused with a logged error and not stored.
class InputTimeline {
  public:
    InputTimeline& KeyDown(std::int64_t frame, KeyCode key);
    InputTimeline& KeyUp(std::int64_t frame, KeyCode key);
    // Pixels, origin at the bottom-left corner of the screen.
    InputTimeline& MouseMove(std::int64_t frame, Vector2 position);
    InputTimeline& MouseButtonDown(std::int64_t frame, int button);
    InputTimeline& MouseButtonUp(std::int64_t frame, int button);
    InputTimeline& TouchBegin(std::int64_t frame, int finger, Vector2 position);
    InputTimeline& TouchMove(std::int64_t frame, int finger, Vector2 position);
    // Without a position the finger lifts where it last was.
    InputTimeline& TouchEnd(std::int64_t frame, int finger);
    InputTimeline& TouchEnd(std::int64_t frame, int finger, Vector2 position);
    InputTimeline& TouchCancel(std::int64_t frame, int finger);
    InputTimeline& TouchCancel(std::int64_t frame, int finger, Vector2 position);
    // Sets a named axis to `value` in [-1, 1]; it keeps that value until set again.
    InputTimeline& Axis(std::int64_t frame, std::string name, float value);

    // Adds any event; false (with a logged error) when it can't be applied.
    bool Add(InputEvent event);

    const std::vector<InputEvent>& Events() const { return events_; }
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }
    // The frame of the last event; 0 when there is none.
    std::int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    // Reads a timeline from JSON:
    //     {"events": [
    //         {"frame": 10, "key": "Space", "down": true},
    //         {"frame": 12, "mouse": [320, 240]},
    //         {"frame": 12, "button": 0, "down": true},
    //         {"frame": 20, "touch": 0, "phase": "began", "position": [100, 200]},
    //         {"frame": 24, "touch": 0, "phase": "ended"},
    //         {"frame": 30, "axis": "Horizontal", "value": 1}
    //     ]}
    // Each event has a whole "frame" of 1 or more and exactly one of "key" (a key
    // name, see key_code.h), "mouse" (a position), "button" (0 to 6), "touch" (a
    // finger id) or "axis" (a name). Keys and buttons need "down" (true or
    // false); touches need "phase" ("began", "moved", "ended" or "canceled") and
    // a "position" [x, y], which "ended" and "canceled" may leave out; axes need
    // "value" in [-1, 1]. Any other member is an error. The first fault is
    // returned with its JSON Pointer ("/events/3/key") and reason.
    static InputTimelineResult FromJson(std::string_view text);
    // FromJson, logging the fault as an error "<source>: <fault>"; empty when
    // the text has one.
    static std::optional<InputTimeline> Load(std::string_view text, std::string_view source);
    // The timeline in the form FromJson reads, one event a line, so that a
    // recorded session reads back as the same events.
    std::string ToJson() const;

  private:
    std::vector<InputEvent> events_;
};

}  // namespace platform

#include "platform/input/input_timeline_result.h"
