#pragma once

#include "platform/core/component.h"

namespace platform {

class TypeBuilder;

// A particle emitter. It emits nothing visible: Play and Stop change its state
// and are recorded in the world's EffectsRecorder (every call, also a Play on a
// system that is already playing, so that each shot of a weapon shows), with
// the system's scale as the event's value.
class ParticleSystem : public Component {
  public:
    // Starts playing each time the component becomes enabled on an active entity.
    bool playOnAwake = true;
    // A system that does not loop stops playing `duration` seconds (scaled
    // time) after its last Play.
    bool loop = true;
    float duration = 5.0f;
    // Size of the effect relative to its authored size (particle sizes, speeds
    // and the emitter's shape); at least 0.
    float scale = 1.0f;

    static void Describe(TypeBuilder& t);

    // With children, every particle system on this entity's active descendants
    // plays (or stops) as well, this one first. Playing needs an active and
    // enabled system; a Play on any other is ignored with a logged warning.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const;

    // A scale that is negative or not finite is refused with a logged error
    // (the scale is unchanged); returns whether it was taken.
    bool SetScale(float value);

    void OnEnable() override;
    void OnDisable() override;
    // Content set the fields: a bad scale or duration is reported.
    void OnValueChanged() override;

  private:
    void PlayThis();
    void StopThis();

    bool playing_ = false;
    double playedAt_ = 0.0;
};

}  // namespace platform
