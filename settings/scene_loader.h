#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace settings {

// Loads the scene at build index `sceneId` when its button is pressed.
class SceneLoader : public platform::Component {
  public:
    int sceneId = 0;

    void LoadScene();

    static void Describe(platform::TypeBuilder& t) {
        t.Field("sceneId", &SceneLoader::sceneId).Operation("LoadScene", &SceneLoader::LoadScene);
    }
};

}  // namespace settings
