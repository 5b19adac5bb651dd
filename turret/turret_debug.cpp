#include "turret/turret_debug.h"

#if __has_include("platform/render/debug.h")
#include "platform/render/debug.h"
#define TURRET_HAS_DEBUG_DRAW 1
#else
#define TURRET_HAS_DEBUG_DRAW 0
#endif

namespace turret {

void DrawDebugLine(const platform::Vector3& start, const platform::Vector3& end,
                   const platform::Color& color, float duration) {
#if TURRET_HAS_DEBUG_DRAW
    platform::Debug::DrawLine(start, end, color, duration);
#else
    (void)start;
    (void)end;
    (void)color;
    (void)duration;
#endif
}

}  // namespace turret
