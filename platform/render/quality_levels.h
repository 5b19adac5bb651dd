#pragma once

#include <string>
#include <vector>

#include "platform/render/quality_state.h"

namespace platform {

// Class-level access to the current world's graphics quality (see
// QualityState). Without a world the calls are logged, setters do nothing and
// getters give the defaults of a new world.
class QualityLevels {
  public:
    static std::vector<std::string> Names();
    static int GetQualityLevel();
    // Clamped to the list with a logged error when out of range.
    static void SetQualityLevel(int index);

    static AnisotropicMode GetAnisotropicFiltering();
    static bool SetAnisotropicFiltering(AnisotropicMode mode);
    static int GetAntiAliasing();
    static bool SetAntiAliasing(int samples);
    static int GetVSyncCount();
    static bool SetVSyncCount(int count);
    static int GetBonesPerVertex();
    static bool SetBonesPerVertex(int bones);
};

}  // namespace platform
