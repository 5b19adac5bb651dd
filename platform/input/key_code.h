#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

// Every key the runtime knows, as (name, value). Printable keys take their
// character's code (letters in lower case), the others the codes above 255 that
// desktop keyboards traditionally use; the mouse buttons come last, so that a
// key field of a component can also name a mouse button ("Mouse0" is button 0).
// The names are the ones content and input timelines use ("Space", "Alpha1",
// "LeftArrow", "J").
// clang-format off
#define PLATFORM_KEY_CODES(KEY)                                                                    \
    KEY(None, 0)                                                                                   \
    KEY(Backspace, 8) KEY(Tab, 9) KEY(Clear, 12) KEY(Return, 13) KEY(Pause, 19) KEY(Escape, 27)    \
    KEY(Space, 32) KEY(Quote, 39) KEY(Comma, 44) KEY(Minus, 45) KEY(Period, 46) KEY(Slash, 47)     \
    KEY(Alpha0, 48) KEY(Alpha1, 49) KEY(Alpha2, 50) KEY(Alpha3, 51) KEY(Alpha4, 52)                \
    KEY(Alpha5, 53) KEY(Alpha6, 54) KEY(Alpha7, 55) KEY(Alpha8, 56) KEY(Alpha9, 57)                \
    KEY(Semicolon, 59) KEY(Equals, 61) KEY(LeftBracket, 91) KEY(Backslash, 92)                     \
    KEY(RightBracket, 93) KEY(BackQuote, 96)                                                       \
    KEY(A, 97) KEY(B, 98) KEY(C, 99) KEY(D, 100) KEY(E, 101) KEY(F, 102) KEY(G, 103)               \
    KEY(H, 104) KEY(I, 105) KEY(J, 106) KEY(K, 107) KEY(L, 108) KEY(M, 109) KEY(N, 110)            \
    KEY(O, 111) KEY(P, 112) KEY(Q, 113) KEY(R, 114) KEY(S, 115) KEY(T, 116) KEY(U, 117)            \
    KEY(V, 118) KEY(W, 119) KEY(X, 120) KEY(Y, 121) KEY(Z, 122) KEY(Delete, 127)                   \
    KEY(Keypad0, 256) KEY(Keypad1, 257) KEY(Keypad2, 258) KEY(Keypad3, 259) KEY(Keypad4, 260)      \
    KEY(Keypad5, 261) KEY(Keypad6, 262) KEY(Keypad7, 263) KEY(Keypad8, 264) KEY(Keypad9, 265)      \
    KEY(KeypadPeriod, 266) KEY(KeypadDivide, 267) KEY(KeypadMultiply, 268)                         \
    KEY(KeypadMinus, 269) KEY(KeypadPlus, 270) KEY(KeypadEnter, 271) KEY(KeypadEquals, 272)        \
    KEY(UpArrow, 273) KEY(DownArrow, 274) KEY(RightArrow, 275) KEY(LeftArrow, 276)                 \
    KEY(Insert, 277) KEY(Home, 278) KEY(End, 279) KEY(PageUp, 280) KEY(PageDown, 281)              \
    KEY(F1, 282) KEY(F2, 283) KEY(F3, 284) KEY(F4, 285) KEY(F5, 286) KEY(F6, 287)                  \
    KEY(F7, 288) KEY(F8, 289) KEY(F9, 290) KEY(F10, 291) KEY(F11, 292) KEY(F12, 293)               \
    KEY(RightShift, 303) KEY(LeftShift, 304) KEY(RightControl, 305) KEY(LeftControl, 306)          \
    KEY(RightAlt, 307) KEY(LeftAlt, 308)                                                           \
    KEY(Mouse0, 323) KEY(Mouse1, 324) KEY(Mouse2, 325) KEY(Mouse3, 326) KEY(Mouse4, 327)           \
    KEY(Mouse5, 328) KEY(Mouse6, 329)
// clang-format on

#define PLATFORM_KEY_CODE_ENUMERATOR(name, value) name = value,
enum class KeyCode : int { PLATFORM_KEY_CODES(PLATFORM_KEY_CODE_ENUMERATOR) };
#undef PLATFORM_KEY_CODE_ENUMERATOR

// One past the largest key value: the size of a table indexed by key.
inline constexpr int KEY_CODE_LIMIT = static_cast<int>(KeyCode::Mouse6) + 1;
// Mouse0 .. Mouse6 are mouse buttons 0 .. 6.
inline constexpr int MOUSE_BUTTON_COUNT = 7;

// The key's name ("Space"); empty for a value that names no key.
std::string_view KeyCodeName(KeyCode key);
// The key of that name (exact spelling); absent for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The mouse button a Mouse0 .. Mouse6 key stands for; absent for other keys.
std::optional<int> MouseButtonOfKey(KeyCode key);
// Whether the value is one of the keys listed above.
bool IsKnownKeyCode(KeyCode key);

// Content names keys through the reflection's enumeration names
// (platform/core/reflection.h declares the primary template).
template <class E>
struct EnumNames;

#define PLATFORM_KEY_CODE_ENTRY(name, value) std::pair{KeyCode::name, std::string_view(#name)},
#define PLATFORM_KEY_CODE_ONE(name, value) +1
template <>
struct EnumNames<KeyCode> {
    static constexpr std::array<std::pair<KeyCode, std::string_view>,
                                0 PLATFORM_KEY_CODES(PLATFORM_KEY_CODE_ONE)>
        entries{{PLATFORM_KEY_CODES(PLATFORM_KEY_CODE_ENTRY)}};
};
#undef PLATFORM_KEY_CODE_ENTRY
#undef PLATFORM_KEY_CODE_ONE

}  // namespace platform
