#pragma once

#include "platform/core/component.h"

namespace platform {

// The ears of the scene, usually on the main camera. Its master volume is the
// world's (AudioSettings); the class-level calls act on the current world.
class AudioListener : public Component {
  public:
    // 1 without a world (logged).
    static float Volume();
    // Clamped into [0, 1]; see AudioSettings::SetVolume.
    static void SetVolume(float volume);
};

}  // namespace platform
