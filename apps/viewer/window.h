#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

// What the window reports, in window pixels with the origin at the top-left
// corner as the window system gives them. The session turns them into the
// game's input.
struct WindowEvent {
    enum class Type { Quit, KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, Resized };
    Type type = Type::Quit;
    // KeyDown/KeyUp: the key's name in the input service's vocabulary
    // ("Space", "A", "F5"); empty for a key it has no name for.
    std::string key;
    // ButtonDown/ButtonUp: 0 left, 1 right, 2 middle.
    int button = 0;
    // Mouse events: the pointer; Resized: the new size.
    int x = 0;
    int y = 0;
    // Mouse events: whether a control key was held.
    bool control = false;
};

// A desktop window that shows 32-bit pixels (0xAARRGGBB, rows from the top) and
// reports keys, the mouse and closing. SDL2 behind this header; with SDL's
// "offscreen" video driver (SDL_VIDEODRIVER=offscreen) it runs without a display.
class Window {
  public:
    // Null with `error` set when no window can be opened.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Width() const;
    int Height() const;
    void SetTitle(const std::string& title);
    // The next pending event, if any; never waits.
    std::optional<WindowEvent> Poll();
    // Shows `argb` (width x height pixels, scaled to the window when the sizes differ).
    void Show(const std::vector<std::uint32_t>& argb, int width, int height);
    // What the window shows now, in the form Show takes; empty before the first Show.
    std::vector<std::uint32_t> Contents(int& width, int& height) const;

    // Puts an event in the window system's queue as if the user had caused it
    // (for tests and scripted sessions under the offscreen driver).
    static void Inject(const WindowEvent& event);

  private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace viewer
