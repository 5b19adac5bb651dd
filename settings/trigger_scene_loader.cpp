/*
 * Loads the scene at `SceneIndex` when an entering collider's entity carries the player tag.
 */
#include "settings/trigger_scene_loader.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace settings {

void TriggerSceneLoader::OnTriggerEnter(platform::Collider& other) {
    if (other.GetEntity().CompareTag(PLAYER_TAG)) GetWorld().LoadScene(SceneIndex);
}

}  // namespace settings
