/*
 * Keeps a particle system's play state and reports starts and stops to the world's
 * EffectsRecorder. Play and Stop handle this system first and then those below it, through
 * PlayThis and StopThis, while the enable and disable hooks act on this system alone. The state is
 * a flag and a start time, from which IsPlaying works out on demand whether a non-looping run is
 * over, so no per-frame update is needed. Since scale is a public field that can bypass SetScale,
 * it is checked again whenever an event is recorded.
 */
#include "platform/render/particle_system.h"

#include <cmath>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view PLAY_INACTIVE =
    "ParticleSystem.Play was called on a particle system that is inactive or disabled; it does "
    "not play.";
constexpr std::string_view STOPPED_BY_DISABLE = "disabled";
constexpr std::string_view BAD_SCALE =
    "A particle system's scale must be a finite value of at least 0; the scale is unchanged: ";
constexpr std::string_view BAD_FIELD_SCALE =
    "A particle system's scale must be a finite value of at least 0; it is drawn at scale 0: ";
constexpr std::string_view BAD_DURATION =
    "A particle system's duration must be a finite value of at least 0: ";

// Zero is valid. NaN would fail the comparison anyway, but positive infinity is caught only by the
// isfinite test.
bool ValidScale(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

}  // namespace

void ParticleSystem::Describe(TypeBuilder& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("scale", &ParticleSystem::scale);
}

// If PlayThis refuses this system, the search for children still goes ahead, and each system found
// is judged on its own state.
void ParticleSystem::Play(bool withChildren) {
    PlayThis();
    if (!withChildren) return;
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
        if (system != this) system->PlayThis();
}

void ParticleSystem::Stop(bool withChildren) {
    StopThis();
    if (!withChildren) return;
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
        if (system != this) system->StopThis();
}

bool ParticleSystem::SetScale(float value) {
    if (!ValidScale(value)) {
        std::string text(BAD_SCALE);
        text += math::FloatToText(value);
        Log::Error(text, this);
        return false;
    }
    scale = value;
    return true;
}

// With duration 5 and a Play at 12.0 this is true at 16.9 and false from 17.0 on; a duration of 0
// is over at once. The flag itself stays set when the time runs out. Both loop and duration are
// read at each call, so changing them affects a run already under way.
bool ParticleSystem::IsPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    const double elapsed = GetWorld().GetTime().TimeSinceStartExact() - playedAt_;
    return elapsed < static_cast<double>(duration);
}

void ParticleSystem::PlayThis() {
    if (!IsActiveAndEnabled()) {
        Log::Warning(PLAY_INACTIVE, this);
        return;
    }
    playing_ = true;
    playedAt_ = GetWorld().GetTime().TimeSinceStartExact();
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticlePlay, this, {},
                                                    ValidScale(scale) ? scale : 0.0f);
}

// Records a stop even when nothing was playing, unlike OnDisable.
void ParticleSystem::StopThis() {
    playing_ = false;
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticleStop, this, {},
                                                    ValidScale(scale) ? scale : 0.0f);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayThis();
}

void ParticleSystem::OnDisable() {
    // Tests the flag and not IsPlaying, so a run that ended by time still records a stop here,
    // while a system never played or already stopped records none.
    if (!playing_) return;
    playing_ = false;
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticleStop, this,
                                                    std::string(STOPPED_BY_DISABLE),
                                                    ValidScale(scale) ? scale : 0.0f);
}

// Only reports and corrects nothing. A bad scale stays in the field and is replaced by 0 in
// recorded events; a negative or NaN duration makes a non-looping system count as finished at
// once.
void ParticleSystem::OnValueChanged() {
    if (!ValidScale(scale)) {
        std::string text(BAD_FIELD_SCALE);
        text += math::FloatToText(scale);
        Log::Error(text, this);
    }
    if (!std::isfinite(duration) || duration < 0.0f) {
        std::string text(BAD_DURATION);
        text += math::FloatToText(duration);
        Log::Error(text, this);
    }
}

}  // namespace platform
