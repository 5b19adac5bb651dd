#pragma once

#include <string_view>

namespace platform {

// Automatic-layout GUI elements: each is placed below the previous one of the
// frame's GUI pass (see GuiRecorder). Acts on the current world.
class GuiLayout {
  public:
    static void Label(std::string_view text);
};

}  // namespace platform
