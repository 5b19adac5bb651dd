/*
 * Appends effects to a list in call order, stamped with the world's frame and time, and answers
 * queries by scanning that list. Events are self-contained values, so they can be read, copied and
 * printed without the object that caused them. The list grows with each Record until it is
 * cleared.
 */
#include "platform/render/effects_recorder.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"

namespace platform {

std::string_view EffectKindName(EffectKind kind) {
    switch (kind) {
        case EffectKind::ParticlePlay:
            return "ParticlePlay";
        case EffectKind::ParticleStop:
            return "ParticleStop";
        case EffectKind::LightOn:
            return "LightOn";
        case EffectKind::LightOff:
            return "LightOff";
        case EffectKind::AudioPlay:
            return "AudioPlay";
        case EffectKind::AudioOneShot:
            return "AudioOneShot";
        case EffectKind::AudioStop:
            return "AudioStop";
        case EffectKind::RendererShown:
            return "RendererShown";
        case EffectKind::RendererHidden:
            return "RendererHidden";
        case EffectKind::CursorVisibility:
            return "CursorVisibility";
        case EffectKind::CursorLock:
            return "CursorLock";
        case EffectKind::QualityLevel:
            return "QualityLevel";
        case EffectKind::ListenerVolume:
            return "ListenerVolume";
        case EffectKind::PostProcessingOn:
            return "PostProcessingOn";
        case EffectKind::PostProcessingOff:
            return "PostProcessingOff";
    }
    // No default case above, so that a compiler can warn when a new kind has no name here.
    return "Unknown";
}

// Object name and detail are left out together with their leading space when empty: a world-wide
// event reads "frame 3 (0.06 s) ListenerVolume: 0.5".
std::string EffectEvent::ToString() const {
    std::string out = "frame ";
    out += std::to_string(frame);
    out += " (";
    out += math::FloatToText(time);
    out += " s) ";
    out += EffectKindName(kind);
    if (!objectName.empty()) {
        out += ' ';
        out += objectName;
    }
    out += ':';
    if (!detail.empty()) {
        out += ' ';
        out += detail;
    }
    out += ' ';
    out += math::FloatToText(value);
    return out;
}

void EffectsRecorder::Record(EffectKind kind, const Object* source, std::string detail,
                             float value) {
    EffectEvent event;
    event.frame = world_.GetTime().FrameCount();
    event.time = world_.GetTime().TimeSinceStart();
    event.kind = kind;
    // The name and id are copied rather than the pointer kept, so the event stays readable after
    // the source is destroyed. With a null source they keep their defaults, an empty name and id
    // 0.
    if (source != nullptr) {
        event.objectName = source->Name();
        event.objectId = source->InstanceId();
    }
    event.detail = std::move(detail);
    event.value = value;
    events_.push_back(std::move(event));
}

// Returns copies in recording order, so a later Record or Clear does not affect the result, unlike
// the reference that Events gives.
std::vector<EffectEvent> EffectsRecorder::EventsOf(EffectKind kind) const {
    std::vector<EffectEvent> out;
    for (const EffectEvent& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Counts in place, without the copies that EventsOf makes.
std::size_t EffectsRecorder::Count(EffectKind kind) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [kind](const EffectEvent& e) { return e.kind == kind; }));
}

}  // namespace platform
