#pragma once

#include "platform/core/component.h"

namespace level {

// Makes the mouse cursor visible and unlocked (free to move and leave the
// window) when it is created.
class ForceEnableCursor : public platform::Component {
  public:
    void OnCreate() override;
};

}  // namespace level
