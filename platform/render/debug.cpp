/*
 * Passes debug lines to the current world's DebugLineRecorder, which stamps them and decides how
 * long they are shown. A ray is stored as an ordinary line between two points.
 */
#include "platform/render/debug.h"

#include "platform/render/debug_line_recorder.h"
#include "platform/render/detail/current_service.h"

namespace platform {

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration,
                     bool depthTest) {
    if (auto* lines = detail::CurrentService<DebugLineRecorder>("Debug::DrawLine"))
        lines->AddLine(start, end, color, duration, depthTest);
}

void Debug::DrawRay(const Vector3& start, const Vector3& direction, const Color& color,
                    float duration, bool depthTest) {
    // A start of (1, 0, 0) with direction (0, 2, 0) is stored as a line ending at (1, 2, 0).
    if (auto* lines = detail::CurrentService<DebugLineRecorder>("Debug::DrawRay"))
        lines->AddLine(start, start + direction, color, duration, depthTest);
}

}  // namespace platform
