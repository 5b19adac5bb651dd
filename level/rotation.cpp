/*
 * Scaling by frame time makes the speed independent of frame rate: 90 at 0.02 s turns 1.8 degrees.
 */
#include "level/rotation.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace level {

void Rotation::OnUpdate() {
    GetTransform().Rotate(axisRotation * GetWorld().GetTime().DeltaTime(), platform::Space::Self);
}

}  // namespace level
