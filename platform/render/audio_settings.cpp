/*
 * Checks, stores and records changes of the master volume.
 */
#include "platform/render/audio_settings.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view VOLUME_NOT_FINITE =
    "The audio listener's volume must be a number; the volume is unchanged.";
constexpr std::string_view VOLUME_OUT_OF_RANGE =
    "The audio listener's volume lies between 0 and 1; the value was clamped: ";

}  // namespace

void AudioSettings::SetVolume(float volume) {
    // Has to come before the clamp, which only brings finite values into range in a meaningful
    // way.
    if (!std::isfinite(volume)) {
        Log::Error(VOLUME_NOT_FINITE);
        return;
    }
    const float clamped = math::Clamp01(volume);
    // A value in range passes the clamp unchanged, so any difference means it was outside: 1.5 is
    // reported and stored as 1.
    if (clamped != volume) {
        std::string text(VOLUME_OUT_OF_RANGE);
        text += math::FloatToText(volume);
        Log::Error(text);
    }
    volume_ = clamped;
    // Records the clamped value, even when it equals the previous volume.
    world_.GetService<EffectsRecorder>().Record(EffectKind::ListenerVolume, nullptr, {}, volume_);
}

}  // namespace platform
