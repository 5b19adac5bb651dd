/*
 * Records a light's switching on and off as events in the world's EffectsRecorder and registers
 * its fields for reflection. Each event carries the intensity at that moment; changing the field
 * later records nothing here.
 */
#include "platform/render/light.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/effects_recorder.h"

namespace platform {

void Light::Describe(TypeBuilder& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

void Light::OnEnable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::LightOn, this, {}, intensity);
}

void Light::OnDisable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::LightOff, this, {}, intensity);
}

}  // namespace platform
