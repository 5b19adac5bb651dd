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
    GetTransform().Translate(axis * displacement * dt, platform::Space::Self);
}

}  // namespace turret
