/*
 * Moves a shell along its own forward axis and schedules its removal when it starts.
 */
#include "platform/kits/tank_shell.h"

#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {

void TankShell::Describe(TypeBuilder& t) {
    t.Field("ammunition", &TankShell::ammunition)
        .Field("speed", &TankShell::speed)
        .Field("lifetime", &TankShell::lifetime);
}

void TankShell::OnStart() {
    GetWorld().Destroy(GetEntity(), lifetime);
}

void TankShell::OnUpdate() {
    // At 20 units per second, a 0.02 s frame advances the shell 0.4 units.
    GetTransform().Translate({0.0f, 0.0f, speed * GetWorld().GetTime().DeltaTime()}, Space::Self);
}

}  // namespace platform
