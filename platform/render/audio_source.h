#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/audio_clip.h"

namespace platform {

class TypeBuilder;

// Plays audio clips at its entity's place. Nothing is heard: each Play, Stop
// and PlayOneShot is recorded in the world's EffectsRecorder with the frame,
// the time, the clip's name and the volume.
class AudioSource : public Component {
  public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays `clip` each time the component becomes enabled on an active entity.
    bool playOnAwake = true;

    static void Describe(TypeBuilder& t);

    // Plays `clip` from its start (restarting it when it plays already). Without
    // a clip nothing plays (logged warning).
    void Play();
    void Stop();
    // `clip` is playing: looping, or less than its length since Play (scaled
    // time). One-shots do not count.
    bool IsPlaying() const;

    // Plays a clip once over whatever the source plays, at volume x volumeScale.
    // A missing clip, a negative or non-finite scale, or a source that is not
    // active and enabled is refused with a logged error or warning.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    double playedAt_ = 0.0;
};

}  // namespace platform
