#pragma once

#include "platform/core/component.h"

namespace platform {

class TypeBuilder;

// A particle emitter. It emits nothing visible: Play and Stop change its state
// and are recorded in the world's EffectsRecorder (every call, also a Play on a
// system that is already playing, so that each shot of a weapon shows).
class ParticleSystem : public Component {
  public:
    // Starts playing each time the component becomes enabled on an active entity.
    bool playOnAwake = true;
    // A system that does not loop stops playing `duration` seconds (scaled
    // time) after its last Play.
    bool loop = true;
    float duration = 5.0f;
    // The size particles are born with (the emitter's scale).
    float startSize = 1.0f;

    static void Describe(TypeBuilder& t);

    // With children, every particle system on this entity's active descendants
    // plays (or stops) as well, this one first. Playing needs an active and
    // enabled system; a Play on any other is ignored with a logged warning.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlayThis();
    void StopThis();

    bool playing_ = false;
    double playedAt_ = 0.0;
};

}  // namespace platform
