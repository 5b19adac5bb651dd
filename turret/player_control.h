#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace turret {

// Moves its entity in its own x-y plane by the input axes "Horizontal" (x) and
// "Vertical" (y), `speed` units per second at full deflection, as in a 2D view.
class PlayerControl : public platform::Component {
  public:
    static constexpr const char* HORIZONTAL_AXIS = "Horizontal";
    static constexpr const char* VERTICAL_AXIS = "Vertical";

    float speed = 50.0f;
    // Nothing reads it.
    float rotationSpeed = 100.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("speed", &PlayerControl::speed);
        t.Field("rotationSpeed", &PlayerControl::rotationSpeed);
    }

    void OnUpdate() override;
};

}  // namespace turret
