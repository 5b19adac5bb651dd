/*
 * Hands each render type to TypeRegistry as a template argument, which is why the types' own
 * headers are included above. QualityLevel is listed too, although it is a plain record and no
 * component.
 */
#include "platform/render/render_types.h"

#include "platform/core/reflection.h"
#include "platform/render/audio_listener.h"
#include "platform/render/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_state.h"
#include "platform/render/renderer.h"

namespace platform {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<Light>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
    TypeRegistry::Register<Renderer>();
    TypeRegistry::Register<QualityLevel>();
}

}  // namespace platform
