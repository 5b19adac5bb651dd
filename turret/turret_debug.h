#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace turret {

// A debug line in world space for `duration` seconds (0: one frame).
void DrawDebugLine(const platform::Vector3& start, const platform::Vector3& end,
                   const platform::Color& color, float duration = 0.0f);

}  // namespace turret
