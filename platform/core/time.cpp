/*
 * Advances the world's scaled and unscaled clocks together, applying the time scale to each
 * frame's length.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/log.h"

namespace platform {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("The time scale must be a finite value of 0 or more; it is left unchanged.");
        return;
    }
    timeScale_ = scale;
}

void Time::Advance(double unscaledDelta) {
    // A negative or non-finite length becomes a frame of zero seconds, so neither total runs
    // backwards.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0) unscaledDelta = 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * static_cast<double>(timeScale_);
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
}

}  // namespace platform
