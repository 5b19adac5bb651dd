#pragma once

namespace platform {

class World;

// The world's audio output: the master volume that the audio listener hears
// (0 silent to 1 full). AudioListener gives gameplay class-level access to the
// current world's settings. Changes are recorded in the world's EffectsRecorder.
class AudioSettings {
  public:
    explicit AudioSettings(World& world) : world_(world) {}

    float Volume() const { return volume_; }
    // Clamped into [0, 1] with a logged error when outside; a non-finite value
    // is refused with a logged error.
    void SetVolume(float volume);

  private:
    World& world_;
    float volume_ = 1.0f;
};

}  // namespace platform
