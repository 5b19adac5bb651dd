/*
 * Builds the event list that InputSystem plays, kept sorted by frame. The chained methods fill in
 * an InputEvent with the fields its type needs and pass it to Add, which is where events are
 * checked and inserted. They may be called in any frame order, because Add finds the place for
 * each event.
 */
#include "platform/input/input_timeline.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

InputEvent Make(std::int64_t frame, InputEventType type) {
    InputEvent e;
    e.frame = frame;
    e.type = type;
    return e;
}

// An empty position is allowed here; whether the event type may go without one is left to the
// check in Add.
InputEvent MakeTouch(std::int64_t frame, InputEventType type, int finger,
                     std::optional<Vector2> position) {
    InputEvent e = Make(frame, type);
    e.finger = finger;
    e.position = position;
    return e;
}

}  // namespace

bool InputTimeline::Add(InputEvent event) {
    if (const std::string fault = event.Fault(); !fault.empty()) {
        Log::Error("The input event (" + event.ToString() + ") is refused: " + fault + ".");
        return false;
    }
    // After every event of the same frame, so that a frame's events keep the order
    // in which they were added.
    const auto at = std::upper_bound(
        events_.begin(), events_.end(), event.frame,
        [](std::int64_t frame, const InputEvent& existing) { return frame < existing.frame; });
    // With events at frames 3, 5, 5 and 8, a new one for frame 5 goes in at index 3, just before
    // the 8. InputSystem stops at the first event later than the current frame, so an event out of
    // order would be held back.
    events_.insert(at, std::move(event));
    return true;
}

InputTimeline& InputTimeline::KeyDown(std::int64_t frame, KeyCode key) {
    InputEvent e = Make(frame, InputEventType::KeyDown);
    e.key = key;
    // The result of Add is dropped here and in the other chained methods: a refused event is
    // logged and left out, and the chain goes on with the next call.
    Add(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::KeyUp(std::int64_t frame, KeyCode key) {
    InputEvent e = Make(frame, InputEventType::KeyUp);
    e.key = key;
    Add(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::MouseMove(std::int64_t frame, Vector2 position) {
    InputEvent e = Make(frame, InputEventType::MouseMove);
    e.position = position;
    Add(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::MouseButtonDown(std::int64_t frame, int button) {
    InputEvent e = Make(frame, InputEventType::MouseButtonDown);
    e.button = button;
    Add(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::MouseButtonUp(std::int64_t frame, int button) {
    InputEvent e = Make(frame, InputEventType::MouseButtonUp);
    e.button = button;
    Add(std::move(e));
    return *this;
}

InputTimeline& InputTimeline::TouchBegin(std::int64_t frame, int finger, Vector2 position) {
    Add(MakeTouch(frame, InputEventType::TouchBegin, finger, position));
    return *this;
}

InputTimeline& InputTimeline::TouchMove(std::int64_t frame, int finger, Vector2 position) {
    Add(MakeTouch(frame, InputEventType::TouchMove, finger, position));
    return *this;
}

InputTimeline& InputTimeline::TouchEnd(std::int64_t frame, int finger) {
    // std::nullopt makes InputSystem keep the touch's last position, whereas a Vector2 of zeros
    // would move it to the corner.
    Add(MakeTouch(frame, InputEventType::TouchEnd, finger, std::nullopt));
    return *this;
}

InputTimeline& InputTimeline::TouchEnd(std::int64_t frame, int finger, Vector2 position) {
    Add(MakeTouch(frame, InputEventType::TouchEnd, finger, position));
    return *this;
}

InputTimeline& InputTimeline::TouchCancel(std::int64_t frame, int finger) {
    Add(MakeTouch(frame, InputEventType::TouchCancel, finger, std::nullopt));
    return *this;
}

InputTimeline& InputTimeline::TouchCancel(std::int64_t frame, int finger, Vector2 position) {
    Add(MakeTouch(frame, InputEventType::TouchCancel, finger, position));
    return *this;
}

InputTimeline& InputTimeline::Axis(std::int64_t frame, std::string name, float value) {
    InputEvent e = Make(frame, InputEventType::Axis);
    e.axis = std::move(name);
    e.value = value;
    Add(std::move(e));
    return *this;
}

}  // namespace platform
