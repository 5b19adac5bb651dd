#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/viewer/window.h"
#include "platform/input/input_event.h"
#include "platform/math/vector2.h"

namespace viewer {

// The viewer's own keys: function keys, which the game never hears.
struct ViewerControls {
    bool quit = false;
    bool togglePause = false;    // F2
    bool step = false;           // F3: one frame while paused
    bool toggleSlow = false;     // F4: a quarter of real time
    bool restart = false;        // F5: the scene again
    bool nextScene = false;      // F6
    bool previousScene = false;  // F7
    bool toggleLegend = false;   // F1
    bool Any() const {
        return quit || togglePause || step || toggleSlow || restart || nextScene || previousScene ||
               toggleLegend;
    }
};

// Turns window events into the game's input, as a phone game running in an
// editor sees a mouse: the left button is touch 0 and mouse button 0 at once;
// with a control key held at the press, a second touch (finger 1) mirrors the
// first about the screen's centre, so that dragging pinches. Window pixels
// (origin top-left, the window's size) become screen pixels (origin
// bottom-left, the game's screen size), so a window of any size drives the
// same game.
class LiveInput {
  public:
    LiveInput(int screenWidth, int screenHeight)
        : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    // Game input from `event` goes to `out`, stamped with `frame` (the frame it
    // applies at); the viewer's keys go to `controls`.
    void Take(const WindowEvent& event, std::int64_t frame, int windowWidth, int windowHeight,
              std::vector<platform::InputEvent>& out, ViewerControls& controls);

    platform::Vector2 ToScreen(int x, int y, int windowWidth, int windowHeight) const;

  private:
    // Finger 0 at `p`, and finger 1 mirrored when the touch has two.
    void Touch(std::int64_t frame, platform::InputEventType type, platform::Vector2 p,
               std::vector<platform::InputEvent>& out) const;
    // A mouse move to `p`, unless the mouse is there already.
    void MoveMouse(std::int64_t frame, platform::Vector2 p, std::vector<platform::InputEvent>& out);
    platform::Vector2 Mirror(platform::Vector2 p) const {
        return {static_cast<float>(screenWidth_) - p.x, static_cast<float>(screenHeight_) - p.y};
    }

    int screenWidth_;
    int screenHeight_;
    bool touching_ = false;
    bool secondFinger_ = false;
    std::optional<platform::Vector2> last_;  // the mouse as last reported
};

}  // namespace viewer
