/*
 * Scales the two axes separately by speed and frame time, so with both at 1 the entity moves about
 * 1.41 times as fast diagonally.
 */
#include "turret/player_control.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace turret {

void PlayerControl::OnUpdate() {
    const float v = platform::Input::GetAxis(VERTICAL_AXIS);
    const float h = platform::Input::GetAxis(HORIZONTAL_AXIS);
    const float step = speed * GetWorld().GetTime().DeltaTime();
    GetTransform().Translate({h * step, v * step, 0.0f}, platform::Space::Self);
}

}  // namespace turret
