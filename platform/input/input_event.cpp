/*
 * Checks single input events and describes them as text. Fault tests the frame, then the fields of
 * the event's own type, then the finger and position rules, and returns the first reason it meets,
 * so an event with several faults reports one. ToString checks nothing, so a refused event can
 * still be printed.
 */
#include "platform/input/input_event.h"

#include <cmath>
#include <ostream>

#include "platform/input/detail/input_faults.h"
#include "platform/math/functions.h"

namespace platform {
namespace {

bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Touch ends and cancels are left out because they may come without a position.
bool NeedsPosition(InputEventType type) {
    return type == InputEventType::MouseMove || type == InputEventType::TouchBegin ||
           type == InputEventType::TouchMove;
}

bool IsTouch(InputEventType type) {
    return type == InputEventType::TouchBegin || type == InputEventType::TouchMove ||
           type == InputEventType::TouchEnd || type == InputEventType::TouchCancel;
}

// The leading space belongs to this text, so a missing position leaves no trailing blank: "touch 0
// ended".
std::string At(const std::optional<Vector2>& position) {
    return position ? " at " + position->ToString() : std::string();
}

}  // namespace

std::string InputEvent::Fault() const {
    if (frame < 1) return std::string(detail::FAULT_FRAME);
    switch (type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            // None is tested on its own, so it is refused whether or not IsKnownKeyCode accepts
            // it.
            if (key == KeyCode::None || !IsKnownKeyCode(key)) return std::string(detail::FAULT_KEY);
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            if (button < 0 || button >= MOUSE_BUTTON_COUNT)
                return std::string(detail::FAULT_BUTTON);
            break;
        case InputEventType::Axis:
            if (axis.empty()) return std::string(detail::FAULT_AXIS_NAME);
            // The negated range test also refuses NaN, for which both comparisons are false;
            // testing value < -1 || value > 1 would let it through. 1.0 passes and 1.5 is refused.
            if (!(value >= -1.0f && value <= 1.0f)) return std::string(detail::FAULT_AXIS_VALUE);
            break;
        default:
            break;
    }
    // Touch types reach this through the switch's default branch.
    if (IsTouch(type) && finger < 0) return std::string(detail::FAULT_FINGER);
    if (NeedsPosition(type) && !position) return std::string(detail::FAULT_MISSING_POSITION);
    // This applies to any type that carries a position, even one that doesn't use it: a key event
    // with a NaN coordinate is refused.
    if (position && !Finite(*position)) return std::string(detail::FAULT_POSITION);
    return {};
}

std::string InputEvent::ToString() const {
    std::string text = "frame " + std::to_string(frame) + ": ";
    const std::string fingerText = "touch " + std::to_string(finger);
    switch (type) {
        case InputEventType::KeyDown:
            return text + "key " + std::string(KeyCodeName(key)) + " down";
        case InputEventType::KeyUp:
            return text + "key " + std::string(KeyCodeName(key)) + " up";
        case InputEventType::MouseMove:
            return text + "mouse" + At(position);
        case InputEventType::MouseButtonDown:
            return text + "mouse button " + std::to_string(button) + " down";
        case InputEventType::MouseButtonUp:
            return text + "mouse button " + std::to_string(button) + " up";
        case InputEventType::TouchBegin:
            return text + fingerText + " began" + At(position);
        case InputEventType::TouchMove:
            return text + fingerText + " moved" + At(position);
        case InputEventType::TouchEnd:
            return text + fingerText + " ended" + At(position);
        case InputEventType::TouchCancel:
            return text + fingerText + " canceled" + At(position);
        case InputEventType::Axis:
            return text + "axis " + axis + " = " + math::FloatToText(value);
    }
    // Reached only when type holds none of the listed values; the text is then just the frame
    // prefix, such as "frame 3: ".
    return text;
}

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
    return out << event.ToString();
}

}  // namespace platform
