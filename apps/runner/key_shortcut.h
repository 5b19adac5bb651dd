#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/input/key_code.h"
#include "platform/ui/button.h"

namespace runner {

// Presses a UI button when a key goes down, so that a scripted input timeline
// (which has keys, the mouse and touches, but no notion of a button on screen)
// can drive a scene's buttons. A missing or non-interactable button is
// skipped, as a press on screen would be.
class KeyShortcut : public platform::Component {
  public:
    platform::KeyCode key = platform::KeyCode::None;
    platform::Ref<platform::Button> button;

    void OnUpdate() override;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("key", &KeyShortcut::key).Field("button", &KeyShortcut::button);
    }
};

}  // namespace runner
