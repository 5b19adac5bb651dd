/*
 * Forwards the static volume calls to the AudioSettings service that CurrentService finds for the
 * named call.
 */
#include "platform/render/audio_listener.h"

#include "platform/render/audio_settings.h"
#include "platform/render/detail/current_service.h"

namespace platform {

float AudioListener::Volume() {
    const AudioSettings* audio = detail::CurrentService<AudioSettings>("AudioListener::Volume");
    return audio != nullptr ? audio->Volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // Without a service the new volume is dropped, not kept for later.
    if (AudioSettings* audio = detail::CurrentService<AudioSettings>("AudioListener::SetVolume"))
        audio->SetVolume(volume);
}

}  // namespace platform
