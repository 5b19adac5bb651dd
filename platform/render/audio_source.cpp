/*
 * Simulates playback without sound: Play notes the start time, IsPlaying works out from the clock
 * whether the clip is still running, and each accepted action goes to the world's EffectsRecorder.
 * Enabling and disabling the component drive Play and Stop. One-shots are recorded but leave the
 * playing state alone.
 */
#include "platform/render/audio_source.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view ONE_SHOT_WITHOUT_CLIP =
    "AudioSource.PlayOneShot was called without an audio clip; nothing plays.";
constexpr std::string_view ONE_SHOT_BAD_SCALE =
    "AudioSource.PlayOneShot needs a volume scale of at least 0; nothing plays.";
constexpr std::string_view PLAY_INACTIVE =
    "An audio source that is inactive or disabled can't play; nothing plays.";
constexpr std::string_view PLAY_WITHOUT_CLIP =
    "AudioSource.Play was called on a source without a clip; nothing plays.";

}  // namespace

void AudioSource::Describe(TypeBuilder& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning(PLAY_INACTIVE, this);
        return;
    }
    const AudioClip* current = clip.TryGet();
    if (current == nullptr) {
        Log::Warning(PLAY_WITHOUT_CLIP, this);
        return;
    }
    playing_ = true;
    // Overwriting the start time is what restarts a clip that is already playing; no stop is
    // recorded for the earlier run.
    playedAt_ = GetWorld().GetTime().TimeSinceStartExact();
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::AudioPlay, this, current->Name(),
                                                    volume);
}

void AudioSource::Stop() {
    // Must be read before the flag is cleared, since IsPlaying depends on it.
    const bool wasPlaying = IsPlaying();
    playing_ = false;
    // A clip that already ran out, or a second Stop, records nothing.
    if (!wasPlaying) return;
    const AudioClip* current = clip.TryGet();
    GetWorld().GetService<EffectsRecorder>().Record(
        EffectKind::AudioStop, this, current != nullptr ? current->Name() : std::string(), volume);
}

// The flag stays set when a clip runs out; the end shows only in the elapsed time. A 2 second clip
// played at 10.0 is playing at 11.5 and no longer at 12.0. A looping source skips that test, and a
// clip that no longer resolves counts as not playing.
bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    const AudioClip* current = clip.TryGet();
    if (current == nullptr) return false;
    if (loop) return true;
    const double elapsed = GetWorld().GetTime().TimeSinceStartExact() - playedAt_;
    return elapsed < static_cast<double>(current->Length());
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    const AudioClip* played = oneShot.TryGet();
    if (played == nullptr) {
        Log::Error(ONE_SHOT_WITHOUT_CLIP, this);
        return;
    }
    // The negated comparison also catches NaN; infinity needs the second test.
    if (!(volumeScale >= 0.0f) || !std::isfinite(volumeScale)) {
        Log::Error(ONE_SHOT_BAD_SCALE, this);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(PLAY_INACTIVE, this);
        return;
    }
    // A source at volume 0.5 with scale 0.5 records 0.25.
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::AudioOneShot, this, played->Name(),
                                                    volume * volumeScale);
}

void AudioSource::OnEnable() {
    // Testing the clip here lets a source without one be enabled without Play's warning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop has no active check, so it still records when the source is being disabled.
    Stop();
}

}  // namespace platform
