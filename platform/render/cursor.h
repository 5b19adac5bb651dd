#pragma once

#include "platform/render/display.h"

namespace platform {

// Class-level access to the current world's mouse cursor (see Display). Each
// change is recorded in the world's EffectsRecorder.
class Cursor {
  public:
    static bool Visible();
    static void SetVisible(bool visible);
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
};

}  // namespace platform
