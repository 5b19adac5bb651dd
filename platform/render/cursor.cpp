/*
 * Forwards each static cursor call to the Display of the current world, which keeps the state and
 * records the changes. Without a world the lookup logs the operation's name, a getter returns a
 * fixed default and a setter does nothing.
 */
#include "platform/render/cursor.h"

#include "platform/render/detail/current_service.h"

namespace platform {

bool Cursor::Visible() {
    const Display* display = detail::CurrentService<Display>("Cursor::Visible");
    // Without a world the cursor counts as visible, which is also a new Display's initial state.
    return display == nullptr || display->CursorVisible();
}

void Cursor::SetVisible(bool visible) {
    if (Display* display = detail::CurrentService<Display>("Cursor::SetVisible"))
        display->SetCursorVisible(visible);
}

CursorLockMode Cursor::LockState() {
    const Display* display = detail::CurrentService<Display>("Cursor::LockState");
    return display != nullptr ? display->CursorLockState() : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (Display* display = detail::CurrentService<Display>("Cursor::SetLockState"))
        display->SetCursorLockState(mode);
}

}  // namespace platform
