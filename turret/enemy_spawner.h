#pragma once

#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/input/key_code.h"
#include "turret/value_ranges.h"

namespace turret {

// Copies `enemyToSpawn` at its own place when `keyToSpawnEnemy` goes down and
// at least `coolDown` seconds have passed since the last spawn.
class EnemySpawner : public platform::Component {
  public:
    platform::Ref<platform::Entity> enemyToSpawn;
    float coolDown = 0.0f;
    platform::KeyCode keyToSpawnEnemy = platform::KeyCode::None;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("enemyToSpawn", &EnemySpawner::enemyToSpawn)
            .Doc("copied at the spawner's place, turned as the world is");
        t.Field("coolDown", &EnemySpawner::coolDown)
            .Doc("seconds at least between two spawns")
            .Range(-ranges::SECONDS, ranges::SECONDS);
        t.Field("keyToSpawnEnemy", &EnemySpawner::keyToSpawnEnemy).Doc("spawns when it goes down");
    }

    void OnUpdate() override;

    float ActualTime() const { return actualTime_; }

  private:
    float actualTime_ = 0.0f;
};

}  // namespace turret
