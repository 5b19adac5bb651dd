#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;
class World;

// What an effect did. The render runtime changes no pixels and plays no sound;
// it records these so that tests can assert on them and a runner can show them.
enum class EffectKind : std::uint8_t {
    ParticlePlay,
    ParticleStop,
    LightOn,
    LightOff,
    AudioPlay,
    AudioOneShot,
    AudioStop,
    RendererShown,
    RendererHidden,
    CursorVisibility,
    CursorLock,
    QualityLevel,
    ListenerVolume,
    PostProcessingOn,
    PostProcessingOff,
};

std::string_view EffectKindName(EffectKind kind);

// One recorded effect. `detail` and `value` depend on the kind:
//   AudioPlay, AudioStop      clip name; the source's volume
//   AudioOneShot              clip name; the source's volume x the one-shot's scale
//   ParticlePlay              -; the system's scale
//   ParticleStop              "disabled" when the stop came from disabling the system;
//                             the system's scale
//   LightOn, LightOff         -; the light's intensity
//   CursorVisibility          -; 1 visible, 0 hidden
//   CursorLock                lock mode name ("None", "Locked", "Confined")
//   QualityLevel              level name; level index
//   ListenerVolume            -; the volume now in effect
//   PostProcessingOn, ..Off   the effect's name; 1 on, 0 off
struct EffectEvent {
    std::uint64_t frame = 0;  // Time::FrameCount() when it happened
    float time = 0.0f;        // scaled time since start
    EffectKind kind = EffectKind::ParticlePlay;
    std::string objectName;      // the component's entity name; empty for world-wide settings
    std::uint64_t objectId = 0;  // Object::InstanceId(), 0 for world-wide settings
    std::string detail;
    float value = 0.0f;

    // "frame 3 (0.06 s) AudioOneShot Gun: Shot 0.5", for runners and failure messages.
    std::string ToString() const;
};

// The world's log of effects, in the order they happened. Kept until cleared.
class EffectsRecorder {
  public:
    explicit EffectsRecorder(World& world) : world_(world) {}

    // `source` may be null for world-wide settings (cursor, quality, volume).
    void Record(EffectKind kind, const Object* source, std::string detail = {}, float value = 0.0f);

    const std::vector<EffectEvent>& Events() const { return events_; }
    std::vector<EffectEvent> EventsOf(EffectKind kind) const;
    std::size_t Count(EffectKind kind) const;
    void Clear() { events_.clear(); }

  private:
    World& world_;
    std::vector<EffectEvent> events_;
};

}  // namespace platform
