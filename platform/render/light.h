#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace platform {

class TypeBuilder;

// A light source; the component's enabled flag switches it. Each time it goes
// on or off (enabled, disabled, its entity activated or deactivated, created on
// an active entity, destroyed) the world's EffectsRecorder records it with the
// intensity.
class Light : public Component {
  public:
    Color color = Color::White();
    float intensity = 1.0f;
    // Reach of a point or spot light, in world units.
    float range = 10.0f;

    static void Describe(TypeBuilder& t);

    bool IsOn() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
