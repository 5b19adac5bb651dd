/*
 * Asks the world to load the scene selected by `sceneId`.
 */
#include "settings/scene_loader.h"

#include "platform/core/world.h"

namespace settings {

void SceneLoader::LoadScene() {
    GetWorld().LoadScene(sceneId);
}

}  // namespace settings
