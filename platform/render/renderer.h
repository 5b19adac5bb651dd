#pragma once

#include "platform/core/component.h"
#include "platform/math/bounds.h"

namespace platform {

class TypeBuilder;

// Something drawn at its entity's place. It is visible while it is active and
// enabled and some enabled camera on an active entity may see its world box
// (Camera::Sees, the conservative test of culling); the runtime draws nothing
// else. Each time it is enabled or disabled (as a light goes on or off, see
// Light) the world's EffectsRecorder records it as shown or hidden.
class Renderer : public Component {
  public:
    // The drawn shape's box in the entity's own space (a unit cube by default).
    Vector3 boundsCenter{0.0f, 0.0f, 0.0f};
    Vector3 boundsSize{1.0f, 1.0f, 1.0f};

    static void Describe(TypeBuilder& t);

    bool IsVisible() const;
    Bounds LocalBounds() const { return {boundsCenter, boundsSize}; }
    // The world-space box around LocalBounds() as the entity's transform places it.
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
