/*
 * Frees the cursor once, at creation; nothing here repeats it if other code hides or locks the
 * cursor later.
 */
#include "level/force_enable_cursor.h"

#include "platform/core/world.h"
#include "platform/render/display.h"

namespace level {

void ForceEnableCursor::OnCreate() {
    platform::Display& display = GetWorld().GetService<platform::Display>();
    display.SetCursorVisible(true);
    display.SetCursorLockState(platform::CursorLockMode::None);
}

}  // namespace level
