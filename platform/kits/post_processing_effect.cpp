/*
 * Turns the component's enable and disable callbacks into on and off records in the world's
 * EffectsRecorder. The name is read at each callback, so a changed name is recorded with the next
 * switch.
 */
#include "platform/kits/post_processing_effect.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {

void PostProcessingEffect::Describe(TypeBuilder& t) {
    t.Field("effect", &PostProcessingEffect::effect);
}

void PostProcessingEffect::OnEnable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::PostProcessingOn, this, effect, 1);
}

void PostProcessingEffect::OnDisable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::PostProcessingOff, this, effect, 0);
}

}  // namespace platform
