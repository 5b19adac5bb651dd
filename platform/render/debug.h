#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

// Debug drawing in world space, recorded by the current world's
// DebugLineRecorder (see there for how long a line is shown). Without a world
// the calls are logged and do nothing.
class Debug {
  public:
    static void DrawLine(const Vector3& start, const Vector3& end,
                         const Color& color = Color::White(), float duration = 0.0f,
                         bool depthTest = true);
    // A line from start to start + direction (the direction's length is the line's).
    static void DrawRay(const Vector3& start, const Vector3& direction,
                        const Color& color = Color::White(), float duration = 0.0f,
                        bool depthTest = true);
};

}  // namespace platform
