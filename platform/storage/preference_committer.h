#pragma once

#include "platform/core/world.h"
#include "platform/storage/preference_store.h"

namespace platform {

// Gives the installed preference store its schedule: the changes of a frame are
// committed at the end of that frame, and everything is saved before a scene
// load and when the world shuts down. A runtime installs one per world:
//   PreferenceCommitter committer;
//   world.AddSystem(&committer);
class PreferenceCommitter final : public WorldSystem {
  public:
    void OnEndOfFrame(World& /*world*/) override { PreferenceStore::Current().CommitFrame(); }
    void OnSceneUnloading(World& /*world*/) override { PreferenceStore::Current().Save(); }
    void OnShutdown(World& /*world*/) override { PreferenceStore::Current().Save(); }
};

}  // namespace platform
