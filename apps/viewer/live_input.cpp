/*
 * Translates window events into input events for the game and flags for the viewer. Take handles
 * one event at a time: keys are first offered to the viewer's own table, and mouse positions pass
 * through ToScreen before they are compared or sent. The object remembers the last mouse position
 * and whether a touch is under way, so events have to arrive in the order they happened.
 */
#include "apps/viewer/live_input.h"

#include <algorithm>
#include <utility>

#include "platform/input/key_code.h"

namespace viewer {

using platform::InputEvent;
using platform::InputEventType;
using platform::KeyCode;
using platform::Vector2;

namespace {

// The viewer's keys and the control each sets when pressed.
constexpr std::pair<KeyCode, bool ViewerControls::*> VIEWER_KEYS[] = {
    {KeyCode::F1, &ViewerControls::toggleLegend},  {KeyCode::F2, &ViewerControls::togglePause},
    {KeyCode::F3, &ViewerControls::step},          {KeyCode::F4, &ViewerControls::toggleSlow},
    {KeyCode::F5, &ViewerControls::restart},       {KeyCode::F6, &ViewerControls::nextScene},
    {KeyCode::F7, &ViewerControls::previousScene},
};

// True when the key is one of the viewer's own; sets its control on a press.
bool ViewerKey(KeyCode key, bool down, ViewerControls& c) {
    for (const auto& [viewerKey, control] : VIEWER_KEYS) {
        if (viewerKey != key) continue;
        // A release is claimed too, though it sets nothing; otherwise the game would hear a key go
        // up that never went down.
        if (down) c.*control = true;
        return true;
    }
    return false;
}

InputEvent Event(std::int64_t frame, InputEventType type) {
    InputEvent e;
    e.frame = frame;
    e.type = type;
    return e;
}

}  // namespace

// Example: a 1000x500 screen in a 500x500 window has scale 0.5 and bars of 125 pixels above and
// below. Pixel (0, 125) becomes (1, 499), near the top left of the screen.
Vector2 LiveInput::ToScreen(int x, int y, int windowWidth, int windowHeight) const {
    // The screen fits the window whole, centred, at one scale, as the UI view
    // draws it; pixel centres, so that the window's corners map inside it.
    const double sw = screenWidth_;
    const double sh = screenHeight_;
    // Sizes below 1 count as 1, so a window without area can't make the scale zero, which is
    // divided by below.
    const double scale = std::min(std::max(windowWidth, 1) / sw, std::max(windowHeight, 1) / sh);
    const double x0 = (windowWidth - sw * scale) / 2.0;
    const double y0 = (windowHeight - sh * scale) / 2.0;
    const double sx = (x + 0.5 - x0) / scale;
    const double sy = sh - (y + 0.5 - y0) / scale;
    // Positions over the bars are held at the screen's edge.
    return {static_cast<float>(std::clamp(sx, 0.0, sw)),
            static_cast<float>(std::clamp(sy, 0.0, sh))};
}

void LiveInput::Touch(std::int64_t frame, InputEventType type, Vector2 p,
                      std::vector<InputEvent>& out) const {
    InputEvent t = Event(frame, type);
    t.finger = 0;
    t.position = p;
    out.push_back(t);
    if (!secondFinger_) return;
    t.finger = 1;
    t.position = Mirror(p);
    out.push_back(t);
}

void LiveInput::MoveMouse(std::int64_t frame, Vector2 p, std::vector<InputEvent>& out) {
    // last_ is empty at first, so the first position is reported wherever it is.
    if (last_ && p == *last_) return;
    InputEvent m = Event(frame, InputEventType::MouseMove);
    m.position = p;
    out.push_back(m);
    last_ = p;
}

void LiveInput::Take(const WindowEvent& event, std::int64_t frame, int windowWidth,
                     int windowHeight, std::vector<InputEvent>& out, ViewerControls& controls) {
    switch (event.type) {
        case WindowEvent::Type::Quit:
            controls.quit = true;
            return;
        case WindowEvent::Type::Resized:
            return;  // the screen stays the game's; the view scales
        case WindowEvent::Type::KeyDown:
        case WindowEvent::Type::KeyUp: {
            const auto key = platform::KeyCodeFromName(event.key);
            const bool down = event.type == WindowEvent::Type::KeyDown;
            // Keys whose name has no key code are dropped.
            if (!key || ViewerKey(*key, down, controls)) return;
            InputEvent e = Event(frame, down ? InputEventType::KeyDown : InputEventType::KeyUp);
            e.key = *key;
            out.push_back(e);
            return;
        }
        case WindowEvent::Type::MouseMove: {
            const Vector2 p = ToScreen(event.x, event.y, windowWidth, windowHeight);
            // Tested here as well as in MoveMouse, or a held touch would send a move without
            // having moved.
            if (last_ && p == *last_) return;
            MoveMouse(frame, p, out);
            if (touching_) Touch(frame, InputEventType::TouchMove, p, out);
            return;
        }
        case WindowEvent::Type::ButtonDown:
        case WindowEvent::Type::ButtonUp: {
            const bool down = event.type == WindowEvent::Type::ButtonDown;
            const Vector2 p = ToScreen(event.x, event.y, windowWidth, windowHeight);
            // The button event is given no position, so the move goes ahead of it to say where it
            // happened.
            MoveMouse(frame, p, out);
            InputEvent b = Event(
                frame, down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp);
            b.button = event.button;
            out.push_back(b);
            if (event.button != 0) return;
            if (down && !touching_) {
                touching_ = true;
                // Read only at the press: letting go of the control key during a drag keeps the
                // second finger.
                secondFinger_ = event.control;
                Touch(frame, InputEventType::TouchBegin, p, out);
            } else if (!down && touching_) {
                // Sent before secondFinger_ is cleared, or finger 1 would never get its end.
                Touch(frame, InputEventType::TouchEnd, p, out);
                touching_ = false;
                secondFinger_ = false;
            }
            return;
        }
    }
}

}  // namespace viewer
