#pragma once

#include <cstdint>

namespace platform {

// The world's clock. Frame time = unscaled frame time x time scale; a scale of 0
// stops scaled time. Times since start are kept in double so that long runs do
// not drift; gameplay reads them as floats.
class Time {
  public:
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float TimeSinceStart() const { return static_cast<float>(time_); }
    float UnscaledTimeSinceStart() const { return static_cast<float>(unscaledTime_); }
    double TimeSinceStartExact() const { return time_; }
    double UnscaledTimeSinceStartExact() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused with a logged error.
    void SetTimeScale(float scale);
    // Frames begun since the world started; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    // Begins a frame of the given unscaled length (seconds).
    void Advance(double unscaledDelta);

  private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

}  // namespace platform
