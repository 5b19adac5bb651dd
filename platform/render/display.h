#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class World;

// How the mouse cursor is held: free, locked to the window's centre, or kept
// inside the window.
enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

std::string_view CursorLockModeName(CursorLockMode mode);

// The world's screen: its size in pixels (set by the runner or a test) and the
// mouse cursor's state. Screen and Cursor give gameplay class-level access to
// the current world's display. Cursor changes are recorded in the world's
// EffectsRecorder.
class Display {
  public:
    static constexpr int DEFAULT_WIDTH = 1920;
    static constexpr int DEFAULT_HEIGHT = 1080;

    explicit Display(World& world) : world_(world) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width / height.
    float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // A size that is not positive in both directions is refused with a logged
    // error; returns whether the size was taken.
    bool SetSize(int width, int height);

    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible);
    CursorLockMode CursorLockState() const { return cursorLock_; }
    // A value outside the enumeration is refused with a logged error.
    void SetCursorLockState(CursorLockMode mode);

  private:
    World& world_;
    int width_ = DEFAULT_WIDTH;
    int height_ = DEFAULT_HEIGHT;
    bool cursorVisible_ = true;
    CursorLockMode cursorLock_ = CursorLockMode::None;
};

}  // namespace platform
