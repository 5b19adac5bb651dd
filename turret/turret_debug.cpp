/*
 * Hands a world-space line unchanged to the platform's debug drawing, so callers need not include
 * its render header.
 */
#include "turret/turret_debug.h"

#include "platform/render/debug.h"

namespace turret {

void DrawDebugLine(const platform::Vector3& start, const platform::Vector3& end,
                   const platform::Color& color, float duration) {
    platform::Debug::DrawLine(start, end, color, duration);
}

}  // namespace turret
