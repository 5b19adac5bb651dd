#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace level {

// Holds a scale for an explosion's particle systems: it copies `particlesScale`
// into its old scale at start and applies it nowhere.
class ExplosionsParticleSystemScaler : public platform::Component {
  public:
    float particlesScale = 1.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("particlesScale", &ExplosionsParticleSystemScaler::particlesScale)
            .Property("OldScale", &ExplosionsParticleSystemScaler::OldScale);
    }

    void OnStart() override;

    float OldScale() const { return oldScale; }

  private:
    float oldScale = 0.0f;
};

}  // namespace level
