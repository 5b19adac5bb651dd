/*
 * Clicks the linked button in the frame its key goes down, and does nothing while either is unset.
 */
#include "apps/runner/key_shortcut.h"

#include "platform/input/input.h"

namespace runner {

void KeyShortcut::OnUpdate() {
    if (key == platform::KeyCode::None || !button) return;
    if (platform::Input::GetKeyDown(key)) button->Click();
}

}  // namespace runner
