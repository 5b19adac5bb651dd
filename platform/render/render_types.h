#pragma once

namespace platform {

// Registers the render module's component types (Camera, Light, ParticleSystem,
// AudioSource, AudioListener, Renderer) and the QualityLevel record, so that
// content can create and read them by class name. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace platform
