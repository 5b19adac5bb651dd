/*
 * Keeps debug lines stamped with the frame and unscaled time of their drawing, and compares these
 * stamps with the world's clock to tell which are still shown. Adding prunes the expired lines
 * once per frame; reading filters again, since a frame without a new line has pruned nothing.
 */
#include "platform/render/debug_line_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace platform {

bool DebugLineRecorder::Shown(const DebugLine& line) const {
    const Time& time = world_.GetTime();
    if (line.frame == time.FrameCount()) return true;
    // The comparison is strict, so a line of duration 0 is gone in the next frame even if the
    // clock has not moved: 0 < 0 is false.
    return time.UnscaledTimeSinceStartExact() - line.time < static_cast<double>(line.duration);
}

void DebugLineRecorder::AddLine(const Vector3& start, const Vector3& end, const Color& color,
                                float duration, bool depthTest) {
    const Time& time = world_.GetTime();
    const std::uint64_t frame = time.FrameCount();
    // Expired lines go here, so that the list stays as long as what is shown.
    if (prunedFrame_ != frame) [[unlikely]] {
        prunedFrame_ = frame;
        lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                    [this](const DebugLine& l) { return !Shown(l); }),
                     lines_.end());
    }
    // An infinite duration would never expire, so it becomes 0, as NaN and negative values do.
    lines_.push_back({start, end, color,
                      std::isfinite(duration) && duration > 0.0f ? duration : 0.0f, depthTest,
                      frame, time.UnscaledTimeSinceStartExact()});
}

std::vector<DebugLine> DebugLineRecorder::Lines() const {
    std::vector<DebugLine> out;
    for (const DebugLine& line : lines_)
        if (Shown(line)) out.push_back(line);
    return out;
}

}  // namespace platform
