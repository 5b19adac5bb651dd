// Box2D times every island it solves and every phase of a step (b2Profile),
// which costs a large share of a step when there are many islands. We read
// none of it, so this program defines b2Timer itself: the shared library calls
// its timer through the symbol table, so these definitions take the library's
// place, and the timers do nothing unless a benchmark turns them on to
// measure what they cost.

#include "platform/physics/box2d/box2d_timers.h"

#include <box2d/b2_timer.h>
#include <sys/time.h>

namespace {
bool timersEnabled = false;
std::uint64_t timerCalls = 0;
}  // namespace

namespace platform::detail {
void SetBox2DTimersEnabled(bool enabled) {
    timersEnabled = enabled;
}
std::uint64_t Box2DTimerCalls() {
    return timerCalls;
}
}  // namespace platform::detail

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
    ++timerCalls;
    if (!timersEnabled) return;
    timeval t{};
    gettimeofday(&t, nullptr);
    m_start_sec = static_cast<unsigned long long>(t.tv_sec);
    m_start_usec = static_cast<unsigned long long>(t.tv_usec);
}

float b2Timer::GetMilliseconds() const {
    ++timerCalls;
    if (!timersEnabled) return 0.0f;
    timeval t{};
    gettimeofday(&t, nullptr);
    const double ms = 1000.0 * (static_cast<double>(t.tv_sec) - static_cast<double>(m_start_sec)) +
                      0.001 * (static_cast<double>(t.tv_usec) - static_cast<double>(m_start_usec));
    return static_cast<float>(ms);
}
