/*
 * Adds up frame time and, on a key press after the cooldown, copies a template entity into the
 * world.
 */
#include "turret/enemy_spawner.h"

#include "platform/core/counters.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace turret {

void EnemySpawner::OnUpdate() {
    actualTime_ += GetWorld().GetTime().DeltaTime();
    if (!platform::Input::GetKeyDown(keyToSpawnEnemy) || actualTime_ < coolDown) return;
    // Restarted before the template is looked up, so a press without a template also costs a
    // cooldown.
    actualTime_ = 0.0f;
    if (const platform::Entity* original = enemyToSpawn.TryGet()) {
        const platform::Entity& copy =
            GetWorld().Copy(*original, GetTransform().Position(), platform::Quaternion::Identity());
        platform::Counters::AddFor("enemies spawned", &copy);
    }
}

}  // namespace turret
