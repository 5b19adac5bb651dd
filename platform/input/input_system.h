#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input_event.h"
#include "platform/input/input_timeline.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// A world's input: keys, mouse, touches and named axes. Made on first use by
// world.GetService<InputSystem>(); gameplay reads it through the class-level
// Input facade (input.h), which uses the current world's.
//
// The state is fixed at the start of each frame, before start hooks: the events
// of that frame (from the playing timeline, then those posted since the last
// frame) are applied at once, and every hook of the frame sees the same state.
// Between frames the state of the last frame stays readable.
//
// - Keys and mouse buttons: held; pressed in this frame (went down at its
//   start); released in this frame. A press and a release in the same frame
//   count as both, and the key is not held. A down for a held key, or an up for
//   a key that is not held, changes nothing (no key repeat). Mouse0 .. Mouse6
//   are the mouse buttons under key names: the same state either way.
// - Mouse position: pixels, origin at the bottom-left corner; it stays where the
//   last move left it.
// - Touches, oldest first: a touch is Began in the frame it begins, then Moved
//   in a frame in which its position changed, else Stationary; Ended or Canceled
//   in the frame it ends (still counted), and gone the next frame. A touch that
//   begins and ends in the same frame is only seen as ended. Its delta is the
//   movement since the previous frame (since it began, in its first frame). A
//   begin for a finger that is still listed, or a move or end for a finger that
//   is not touching, is refused with a logged error.
// - Axes: value = (the value last set by an event, 0 until then)
//   + 1 while any of its positive keys is held - 1 while any of its negative
//   keys is held, clamped to [-1, 1]. No smoothing: a replay gives the same
//   value in the same frame. "Horizontal" has A and LeftArrow negative, D and
//   RightArrow positive; "Vertical" has S and DownArrow negative, W and UpArrow
//   positive. An event may set an axis that was never defined, which defines
//   it without keys. Reading an unknown axis gives 0 and logs one error per name.
class InputSystem final : public WorldSystem {
  public:
    explicit InputSystem(World& world);

    // ---- sources ----
    // Plays the timeline from the next frame on, replacing the one playing.
    // Events for frames that have already begun are skipped with a warning.
    void Play(InputTimeline timeline);
    void Stop();
    // Whether events of the playing timeline are still to come.
    bool IsPlaying() const { return cursor_ < timeline_.Size(); }
    // Applies the event at the start of the next frame, whatever its frame
    // (a live source, such as a window, feeds input this way). An event that
    // can't be applied is refused with a logged error.
    void Post(InputEvent event);

    // Defines (or redefines the keys of) a named axis.
    void DefineAxis(std::string name, std::vector<KeyCode> negative, std::vector<KeyCode> positive);
    bool HasAxis(std::string_view name) const { return FindAxis(name) != nullptr; }

    // ---- state of the current frame ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Buttons 0 (left), 1 (right), 2 (middle) .. 6; any other is never pressed.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pixels, origin at the bottom-left corner; z is 0.
    Vector3 MousePosition() const { return {mousePosition_.x, mousePosition_.y, 0.0f}; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Index 0 .. TouchCount() - 1; another index logs an error and gives a
    // touch of finger -1.
    Touch GetTouch(int index) const;
    // Valid until the next frame begins.
    const std::vector<Touch>& Touches() const { return touches_; }
    float GetAxis(std::string_view name) const;

    void OnBeginFrame(World& world) override;

  private:
    struct KeyState {
        std::bitset<KEY_CODE_LIMIT> held;
        std::bitset<KEY_CODE_LIMIT> down;
        std::bitset<KEY_CODE_LIMIT> up;
    };
    struct AxisState {
        std::string name;
        std::vector<KeyCode> negative;
        std::vector<KeyCode> positive;
        float value = 0.0f;
    };
    struct TouchSlot {
        Touch touch;
        Vector2 frameStart;  // the position when this frame began
    };

    void Apply(const InputEvent& event);
    void Press(KeyCode key, bool down);
    void ApplyTouch(const InputEvent& event);
    TouchSlot* FindLiveTouch(int finger);
    const AxisState* FindAxis(std::string_view name) const;
    AxisState& AxisNamed(std::string_view name);
    bool AnyHeld(const std::vector<KeyCode>& keys) const;

    World& world_;
    std::uint64_t frame_ = 0;  // the frame whose state this is

    InputTimeline timeline_;
    std::size_t cursor_ = 0;
    std::vector<InputEvent> posted_;

    KeyState keys_;
    Vector2 mousePosition_;
    std::vector<TouchSlot> slots_;
    std::vector<Touch> touches_;
    std::vector<AxisState> axes_;
    mutable std::vector<std::string> reportedAxes_;
};

}  // namespace platform
