// The viewer's window on SDL2: a window surface that pixels are blitted to
// (no renderer, so the offscreen driver works the same as a display), and
// SDL's events turned into WindowEvents. Key names are the input service's:
// printable keys share their ASCII codes with it, the rest go through a table.
#include "apps/viewer/window.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/input/key_code.h"

namespace viewer {
namespace {

using platform::KeyCode;

// Pairs SDL keycodes with the input service's codes for keys that have no ASCII value, and is
// searched in both directions: KeyName looks for the first member, SdlKey for the second. The
// array length is written out, so a new row needs the 44 raised too; a length larger than the rows
// given would compile and fill the rest with zero pairs.
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 44> NAMED_KEYS{{
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_PAUSE, KeyCode::Pause},
}};

// Returns an empty string for a key without a name, which Poll takes as the signal to drop the
// event.
std::string KeyName(SDL_Keycode key) {
    // SDL's codes for printable keys are their unshifted ASCII values, so the A key arrives as 97
    // whether or not shift is down. Arrows, function keys and the keypad have values far above 127
    // and fall through to the table.
    if (key >= 0 && key < 128) {
        const auto code = static_cast<KeyCode>(key);
        if (platform::IsKnownKeyCode(code) && code != KeyCode::None)
            return std::string(platform::KeyCodeName(code));
        return {};
    }
    for (const auto& [sdl, code] : NAMED_KEYS)
        if (sdl == key) return std::string(platform::KeyCodeName(code));
    return {};
}

// The reverse of KeyName, used by Inject: a name that the input service doesn't know, or a code of
// 128 and above without a table row, gives SDLK_UNKNOWN.
SDL_Keycode SdlKey(std::string_view name) {
    const std::optional<KeyCode> code = platform::KeyCodeFromName(name);
    if (!code) return SDLK_UNKNOWN;
    const int value = static_cast<int>(*code);
    if (value < 128) return static_cast<SDL_Keycode>(value);
    for (const auto& [sdl, known] : NAMED_KEYS)
        if (known == *code) return sdl;
    return SDLK_UNKNOWN;
}

// SDL's button numbers start at 1 (left, middle, right); the game's at 0 (left, right, middle).
int GameButton(Uint8 button) {
    // Right and middle swap places between the two numberings. Further buttons only shift by one,
    // so SDL's 4 becomes 3.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return button - 1;
    }
}

// Undoes GameButton, so a button number passed to Inject comes back from Poll unchanged: 1 goes in
// as SDL's right button and comes out as 1, and 3 travels as 4.
Uint8 SdlButton(int button) {
    switch (button) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return static_cast<Uint8>(button + 1);
    }
}

bool ControlHeld() {
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

}  // namespace

// Defined here rather than in the header, so that code including window.h needs no SDL types.
struct Window::State {
    SDL_Window* window = nullptr;
    // A copy of the last picture passed to Show that reached the window. Contents tests it only
    // for emptiness, to tell whether anything has been shown yet.
    std::vector<std::uint32_t> shown;
    int shownWidth = 0;
    int shownHeight = 0;
};

namespace {
// SDL keeps no modifier state for injected mouse events; the injector says.
bool& InjectedControl() {
    static bool held = false;
    return held;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string& error) {
    // The pictures are drawn in software; the window system's own framebuffer
    // shows them. A GPU texture in between would add nothing but the loading
    // of graphics drivers (which never free what they allocate).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("can't start the window system: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = std::string("can't open a window: ") + SDL_GetError();
        // Balances the initialisation above, since no Window will exist whose destructor could do
        // it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->window = window;
    // The constructor is private, so std::make_unique can't call it.
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() {
    // The window has to go before the video subsystem it belongs to. Its surface is owned by SDL
    // and goes with it, so nothing else is freed here.
    SDL_DestroyWindow(state_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks SDL on each call instead of remembering the size given to Open, because the user can resize
// the window.
int Window::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(state_->window, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(state_->window, &w, &h);
    return h;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(state_->window, title.c_str());
}

std::optional<WindowEvent> Window::Poll() {
    SDL_Event e;
    // Inside the switch, `continue` moves on to the next queued event. Events of no interest are
    // thus swallowed here, and an empty result means that the queue is drained, not that one event
    // was ignored.
    while (SDL_PollEvent(&e) != 0) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEvent::Type::Quit;
                return out;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat != 0) continue;  // the game sees no key repeat
                out.type =
                    e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                out.key = KeyName(e.key.keysym.sym);
                if (out.key.empty()) continue;
                return out;
            case SDL_MOUSEMOTION:
                out.type = WindowEvent::Type::MouseMove;
                out.x = e.motion.x;
                out.y = e.motion.y;
                out.control = ControlHeld() || InjectedControl();
                return out;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::ButtonDown
                                                         : WindowEvent::Type::ButtonUp;
                out.button = GameButton(e.button.button);
                out.x = e.button.x;
                out.y = e.button.y;
                out.control = ControlHeld() || InjectedControl();
                return out;
            case SDL_WINDOWEVENT:
                // SDL sends this one for size changes made by the user and by the program alike.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                out.type = WindowEvent::Type::Resized;
                out.x = e.window.data1;
                out.y = e.window.data2;
                return out;
            default:
                continue;
        }
    }
    return std::nullopt;
}

void Window::Show(const std::vector<std::uint32_t>& argb, int width, int height) {
    // A buffer longer than the picture is accepted and the surplus ignored; a shorter one would be
    // read past its end. Widening before multiplying keeps the product from overflowing int.
    if (width <= 0 || height <= 0 ||
        argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    // Fetched anew for each picture, because a resize invalidates the surface SDL returned
    // earlier.
    SDL_Surface* target = SDL_GetWindowSurface(state_->window);
    if (target == nullptr) return;
    // Wraps the caller's pixels without copying them. The const_cast is needed by SDL's signature,
    // and the blit only reads. The pitch is in bytes: a row 1280 pixels wide takes 5120.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) return;
    if (source->w == target->w && source->h == target->h)
        SDL_BlitSurface(source, nullptr, target, nullptr);
    else
        SDL_BlitScaled(source, nullptr, target, nullptr);
    // Frees only the wrapper; the pixels still belong to `argb`.
    SDL_FreeSurface(source);
    // The blit changes only the surface in memory; this call puts it on the screen.
    SDL_UpdateWindowSurface(state_->window);
    state_->shown = argb;
    state_->shownWidth = width;
    state_->shownHeight = height;
}

// Reads back the window's surface, not the saved picture, so the result has the window's size: a
// 640x360 picture shown in a 1280x720 window comes back as 1280x720. When there is nothing to
// return, both sizes are 0.
std::vector<std::uint32_t> Window::Contents(int& width, int& height) const {
    width = 0;
    height = 0;
    SDL_Surface* target = SDL_GetWindowSurface(state_->window);
    if (target == nullptr || state_->shown.empty()) return {};
    // The window's surface has whatever pixel format the system chose, so it is converted to the
    // layout Show takes.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
    if (copy == nullptr) return {};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(copy->w) *
                                   static_cast<std::size_t>(copy->h));
    SDL_LockSurface(copy);
    // Row by row, because a surface's pitch can be larger than its width times 4, while the
    // returned vector has no padding.
    for (int y = 0; y < copy->h; ++y)
        std::memcpy(
            out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(copy->w),
            static_cast<const unsigned char*>(copy->pixels) + std::ptrdiff_t{y} * copy->pitch,
            static_cast<std::size_t>(copy->w) * 4);
    SDL_UnlockSurface(copy);
    width = copy->w;
    height = copy->h;
    SDL_FreeSurface(copy);
    // Makes each pixel opaque, whatever alpha the window's format left: 0x00112233 becomes
    // 0xff112233.
    for (std::uint32_t& p : out)
        p |= 0xff000000u;
    return out;
}

void Window::Inject(const WindowEvent& event) {
    SDL_Event e;
    // Zeroing also leaves the key repeat count at 0, without which Poll would discard an injected
    // key press.
    std::memset(&e, 0, sizeof e);
    InjectedControl() = event.control;
    switch (event.type) {
        case WindowEvent::Type::Quit:
            e.type = SDL_QUIT;
            break;
        case WindowEvent::Type::KeyDown:
        case WindowEvent::Type::KeyUp:
            e.type = event.type == WindowEvent::Type::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = event.type == WindowEvent::Type::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = SdlKey(event.key);
            break;
        case WindowEvent::Type::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = event.x;
            e.motion.y = event.y;
            break;
        case WindowEvent::Type::ButtonDown:
        case WindowEvent::Type::ButtonUp:
            e.type = event.type == WindowEvent::Type::ButtonDown ? SDL_MOUSEBUTTONDOWN
                                                                 : SDL_MOUSEBUTTONUP;
            e.button.button = SdlButton(event.button);
            e.button.state =
                event.type == WindowEvent::Type::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = event.x;
            e.button.y = event.y;
            break;
        case WindowEvent::Type::Resized:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            e.window.data1 = event.x;
            e.window.data2 = event.y;
            break;
    }
    // SDL copies the event into its queue, so the local variable may go out of scope. Poll later
    // translates it back like any other event.
    SDL_PushEvent(&e);
}

}  // namespace viewer
