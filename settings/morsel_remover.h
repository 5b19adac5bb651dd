#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "settings/removable_object.h"

namespace platform {
struct Scene;
}

namespace settings {

// Object hiding, first generation: a singleton that survives scene loads. It
// gives "hideObjects" its first value (`offObjects`) when the key is missing,
// and on every enabling and after every scene load finds the decorative
// objects that are active and shows or hides them by the stored option.
//
// A copy (a reloaded scene brings its own) destroys its entity at creation; it
// still writes the missing key, and it neither searches nor registers for
// scene loads, although the runtime enables it before the end of the frame.
class MorselRemover : public platform::Component {
  public:
    static constexpr std::string_view hideObjectsSection = "hideObjects";
    static constexpr std::string_view OBJECTS_NOT_LOADED = "Массив объектов не загружен";

    // Written to "hideObjects" at creation when the key is missing.
    bool offObjects = false;

    // The singleton; null when there is none.
    static MorselRemover* Instance() { return instance_.TryGet(); }

    void SetObjectsActive();
    void SetObjectsNotActive();

    void OnCreate() override;
    void OnEnable() override;

    // The last search's result; none before the first search (tests, tools).
    const std::optional<std::vector<platform::Ref<RemovableObject>>>& ObjectsToRemove() const {
        return objectsToRemove_;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("offObjects", &MorselRemover::offObjects)
            .Operation("SetObjectsActive", &MorselRemover::SetObjectsActive)
            .Operation("SetObjectsNotActive", &MorselRemover::SetObjectsNotActive);
    }

  private:
    void OnSceneLoaded(const platform::Scene& scene);
    void LoadObjects();
    void SetObjects(bool active);

    std::optional<std::vector<platform::Ref<RemovableObject>>> objectsToRemove_;
    bool copy_ = false;
    // Connected once for the singleton's life (the runtime would call a handler
    // added at each enabling once per addition).
    platform::ScopedConnection sceneLoaded_;
    static inline platform::Ref<MorselRemover> instance_;
};

}  // namespace settings
