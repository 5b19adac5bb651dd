#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "settings/removable_object.h"

namespace settings {

// Object hiding, second generation: a singleton that survives scene loads. When
// it starts it finds the active decorative objects of its scene and shows or
// hides them by the stored "hideObjects"; afterwards only the options panel
// (VideoOptions_) shows or hides them, and objects of scenes loaded later are
// never in its array. It writes no preference.
class MorselRemover_ : public platform::Component {
  public:
    static constexpr std::string_view hideObjectsSection = "hideObjects";

    static MorselRemover_* Instance() { return instance_.TryGet(); }

    // Before the start (no array yet) both do nothing and log nothing.
    void SetObjectsActive();
    void SetObjectsNotActive();

    void OnCreate() override;
    void OnStart() override;

    const std::optional<std::vector<platform::Ref<RemovableObject>>>& ObjectsToRemove() const {
        return objectsToRemove_;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Operation("SetObjectsActive", &MorselRemover_::SetObjectsActive)
            .Operation("SetObjectsNotActive", &MorselRemover_::SetObjectsNotActive);
    }

  private:
    void SetObjects(bool active);

    std::optional<std::vector<platform::Ref<RemovableObject>>> objectsToRemove_;
    bool copy_ = false;
    static inline platform::Ref<MorselRemover_> instance_;
};

}  // namespace settings
