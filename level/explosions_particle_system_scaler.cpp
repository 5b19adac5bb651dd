/*
 * Records particlesScale at start; later changes to it leave oldScale unchanged.
 */
#include "level/explosions_particle_system_scaler.h"

namespace level {

void ExplosionsParticleSystemScaler::OnStart() {
    oldScale = particlesScale;
}

}  // namespace level
