/*
 * Translates key codes to names and back by scanning one shared table, and derives mouse button
 * numbers from key values.
 */
#include "platform/input/key_code.h"

namespace platform {

std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [value, name] : EnumNames<KeyCode>::entries)
        if (value == key) return name;
    return {};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [value, known] : EnumNames<KeyCode>::entries)
        if (known == name) return value;
    return std::nullopt;
}

std::optional<int> MouseButtonOfKey(KeyCode key) {
    const int offset = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    // Mouse2 gives 325 - 323 = 2; F12 gives -30 and is rejected.
    if (offset < 0 || offset >= MOUSE_BUTTON_COUNT) return std::nullopt;
    return offset;
}

bool IsKnownKeyCode(KeyCode key) {
    // None has a table entry, so it counts as known.
    return !KeyCodeName(key).empty();
}

}  // namespace platform
