#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace settings {

// A gate: when a collider whose entity is tagged exactly "Player" enters the
// entity's trigger volume, the scene at build index `SceneIndex` is loaded.
class TriggerSceneLoader : public platform::Component {
  public:
    static constexpr std::string_view PLAYER_TAG = "Player";

    int SceneIndex = 0;

    void OnTriggerEnter(platform::Collider& other) override;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("SceneIndex", &TriggerSceneLoader::SceneIndex);
    }
};

}  // namespace settings
