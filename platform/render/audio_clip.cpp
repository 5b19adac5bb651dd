/*
 * Builds a clip from a name and a length, checking the length once so that Length is finite and
 * not negative.
 */
#include "platform/render/audio_clip.h"

#include <cmath>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::string_view BAD_LENGTH =
    "An audio clip's length must be a finite value of at least 0; 0 is used.";

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds) {
    SetName(std::move(name));
    if (std::isfinite(lengthSeconds) && lengthSeconds >= 0.0f) {
        length_ = lengthSeconds;
    } else {
        // The member keeps its initial 0.
        Log::Error(BAD_LENGTH, this);
    }
}

}  // namespace platform
