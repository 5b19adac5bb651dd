#include "platform/render/particle_system.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

constexpr std::string_view PLAY_INACTIVE =
    "ParticleSystem.Play was called on a particle system that is inactive or disabled; it does "
    "not play.";
constexpr std::string_view STOPPED_BY_DISABLE = "disabled";

}  // namespace

void ParticleSystem::Describe(TypeBuilder& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("startSize", &ParticleSystem::startSize);
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlayThis();
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
        system->PlayThis();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        StopThis();
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
        system->StopThis();
}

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
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticlePlay, this);
}

void ParticleSystem::StopThis() {
    playing_ = false;
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticleStop, this);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayThis();
}

void ParticleSystem::OnDisable() {
    if (!playing_) return;
    playing_ = false;
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::ParticleStop, this,
                                                    std::string(STOPPED_BY_DISABLE));
}

}  // namespace platform
