#include "platform/render/debug_line_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace platform {

bool DebugLineRecorder::Shown(const DebugLine& line) const {
    const Time& time = world_.GetTime();
    if (line.frame == time.FrameCount()) return true;
    return time.UnscaledTimeSinceStartExact() - line.time < static_cast<double>(line.duration);
}

void DebugLineRecorder::AddLine(const Vector3& start, const Vector3& end, const Color& color,
                                float duration, bool depthTest) {
    // Expired lines go here, so that the list stays as long as what is shown.
    if (prunedFrame_ != world_.GetTime().FrameCount()) {
        prunedFrame_ = world_.GetTime().FrameCount();
        lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                    [this](const DebugLine& l) { return !Shown(l); }),
                     lines_.end());
    }
    DebugLine line;
    line.start = start;
    line.end = end;
    line.color = color;
    line.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    line.depthTest = depthTest;
    line.frame = world_.GetTime().FrameCount();
    line.time = world_.GetTime().UnscaledTimeSinceStartExact();
    lines_.push_back(line);
}

std::vector<DebugLine> DebugLineRecorder::Lines() const {
    std::vector<DebugLine> out;
    for (const DebugLine& line : lines_)
        if (Shown(line)) out.push_back(line);
    return out;
}

}  // namespace platform
