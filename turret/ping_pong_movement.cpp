/*
 * Counts frame time and flips axis once a leg is over. The excess is dropped: with time 1 and
 * frames of 0.3, a leg lasts four frames.
 */
#include "turret/ping_pong_movement.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace turret {

void PingPongMovement::OnUpdate() {
    if (currentTime_ >= time) {
        currentTime_ = 0.0f;
        axis = -axis;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    currentTime_ += dt;
    const platform::Vector3 step = axis * displacement * dt;
    if (finite_.Passes(step, *this, "movement"))
        GetTransform().Translate(step, platform::Space::Self);
}

}  // namespace turret
