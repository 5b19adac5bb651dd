#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace turret {

// The demo scene's keys and hint: J holds the time scale at 0.3 and K at 1.0
// (K is tested second and wins when both are held).
class EnemySpawnScene : public platform::Component {
  public:
    static constexpr const char* HINT = "Pres 1, 2 or 3 to spawn enemies";
    static constexpr float SLOW_TIME_SCALE = 0.3f;

    static void Describe(platform::TypeBuilder&) {}

    void OnUpdate() override;
    void OnGui() override;
};

}  // namespace turret
