#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/math/vector2.h"

namespace platform {

// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

template <class E>
struct EnumNames;
template <>
struct EnumNames<TouchPhase> {
    static constexpr std::array<std::pair<TouchPhase, std::string_view>, 5> entries{{
        {TouchPhase::Began, "Began"},
        {TouchPhase::Moved, "Moved"},
        {TouchPhase::Stationary, "Stationary"},
        {TouchPhase::Ended, "Ended"},
        {TouchPhase::Canceled, "Canceled"},
    }};
};

// One finger on the screen, as seen during one frame. Positions are in screen
// pixels with the origin at the bottom-left corner.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    // Movement since the previous frame; for a touch that began in this frame,
    // since it began. position - deltaPosition is where the finger was.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
