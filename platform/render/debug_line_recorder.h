#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

class World;

// A debug line in world space.
struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color = Color::White();
    float duration = 0.0f;    // seconds of unscaled time; 0 for this frame only
    bool depthTest = true;    // hidden behind nearer geometry
    std::uint64_t frame = 0;  // the frame it was drawn in
    double time = 0.0;        // unscaled time when it was drawn
};

// The world's debug lines. A line is shown in the frame it was drawn in and,
// when it has a duration d, in every later frame that begins less than d
// seconds (unscaled time, so a paused game keeps its timing) after the frame it
// was drawn in. Debug gives gameplay class-level access to the current world's
// recorder.
class DebugLineRecorder {
  public:
    explicit DebugLineRecorder(World& world) : world_(world) {}

    // A negative or non-finite duration is taken as 0.
    void AddLine(const Vector3& start, const Vector3& end, const Color& color, float duration,
                 bool depthTest);
    // The lines shown in the current frame, in drawing order.
    std::vector<DebugLine> Lines() const;
    void Clear() { lines_.clear(); }

  private:
    bool Shown(const DebugLine& line) const;

    World& world_;
    std::vector<DebugLine> lines_;
    // Lines can only expire when the clock moves, so the list is pruned at the
    // first line of each frame rather than at every line.
    std::uint64_t prunedFrame_ = ~std::uint64_t{0};
};

}  // namespace platform
