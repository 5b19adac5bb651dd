#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/input/key_code.h"
#include "platform/math/vector2.h"

namespace platform {

enum class InputEventType {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Axis,
};

// One change of input, applied at the start of frame `frame` (the world's frame
// count: the first frame is 1). Only the fields of its type are used: `key` for
// key events; `button` for mouse buttons; `position` for a mouse move and for
// touches (a touch that ends or is canceled without a position stays where it
// was); `finger` for touches; `axis` and `value` for an axis.
struct InputEvent {
    std::int64_t frame = 1;
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;
    int finger = 0;
    std::optional<Vector2> position;
    std::string axis;
    float value = 0.0f;

    // Why the event can't be applied ("frames count from 1"); empty when it can.
    std::string Fault() const;
    // "frame 12: touch 0 began at (100, 200)", for messages and test output.
    std::string ToString() const;

    bool operator==(const InputEvent& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const InputEvent& event);

}  // namespace platform
