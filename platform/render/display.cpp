/*
 * Checks and stores changes to the screen size and the cursor state. A refused value is logged and
 * leaves the state as it was. An accepted cursor change is stored first and then recorded as an
 * effect, while a size change is not recorded.
 */
#include "platform/render/display.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view BAD_SIZE = "The screen size must be positive; the size is unchanged.";
constexpr std::string_view BAD_LOCK_MODE =
    "The cursor lock mode is not a CursorLockMode value; the lock state is unchanged.";

}  // namespace

std::string_view CursorLockModeName(CursorLockMode mode) {
    switch (mode) {
        case CursorLockMode::None:
            return "None";
        case CursorLockMode::Locked:
            return "Locked";
        case CursorLockMode::Confined:
            return "Confined";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

bool Display::SetSize(int width, int height) {
    // Aspect divides by the height, so a stored height of 0 would make the aspect non-finite.
    if (width <= 0 || height <= 0) {
        std::string text(BAD_SIZE);
        text += " (asked for " + std::to_string(width) + " x " + std::to_string(height) + ")";
        Log::Error(text);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Each call is recorded, even one that sets the visibility it already has.
void Display::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    world_.GetService<EffectsRecorder>().Record(EffectKind::CursorVisibility, nullptr, {},
                                                visible ? 1.0f : 0.0f);
}

void Display::SetCursorLockState(CursorLockMode mode) {
    // A cast can give an enum class a value without an enumerator, such as 7, so the mode is
    // compared with each known one before it is stored.
    if (mode != CursorLockMode::None && mode != CursorLockMode::Locked &&
        mode != CursorLockMode::Confined) {
        Log::Error(BAD_LOCK_MODE);
        return;
    }
    cursorLock_ = mode;
    world_.GetService<EffectsRecorder>().Record(EffectKind::CursorLock, nullptr,
                                                std::string(CursorLockModeName(mode)));
}

}  // namespace platform
