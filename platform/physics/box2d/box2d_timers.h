#pragma once
// Box2D's timers, replaced (box2d_timers.cpp): they do nothing unless turned on.

#include <cstdint>

namespace platform::detail {

// Turns the timers on (to measure what they cost) or off (as the runtime runs).
void SetBox2DTimersEnabled(bool enabled);
// How many times Box2D started or read a timer since the program began: it
// grows only while these definitions, not the library's own, are in use.
std::uint64_t Box2DTimerCalls();

}  // namespace platform::detail
