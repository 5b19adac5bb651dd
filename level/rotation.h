#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"

namespace level {

// Spins its entity steadily: each frame by `axisRotation` x frame time degrees
// about its own x, y and z axes.
class Rotation : public platform::Component {
  public:
    platform::Vector3 axisRotation{0.0f, 0.0f, 0.0f};

    static void Describe(platform::TypeBuilder& t) {
        t.Field("axisRotation", &Rotation::axisRotation);
    }

    void OnUpdate() override;
};

}  // namespace level
