#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace level {

// A trigger volume that scripts a level: when a collider whose entity bears one
// of `_tagsDetect` enters, it swaps each target for a copy of its template,
// deactivates the targets and destroys its own entity, as its three
// independent flags say (in that order; with none set nothing happens).
//
// Template `i` replaces target `i`. A target without a template (the list is
// shorter, or the entry no longer exists) is not swapped; the first firing that
// meets one logs CHANGER_TEMPLATES_MISSING once, and the target still follows
// the disable flag. Once it has asked for its own destruction the trigger fires
// no more, also for a second collider entering in the same physics step.
class TriggerChanger : public platform::Component {
  public:
    static constexpr const char* CHANGER_TEMPLATES_MISSING =
        "TriggerChanger has fewer changer templates than targets; the targets without one are "
        "not swapped: ";

    static void Describe(platform::TypeBuilder& t);

    void OnTriggerEnter(platform::Collider& other) override;

    // Scene set-up for code (tests, tools); content sets the same fields by name.
    bool& IsChangerTrigger() { return _isChangerTrigger; }
    bool& IsDisableTrigger() { return _isDisableTrigger; }
    bool& IsDestroyAfterUse() { return _isDestroyAfterUse; }
    std::vector<platform::Ref<platform::Entity>>& TargetObjects() { return _targetObjects; }
    std::vector<platform::Ref<platform::Entity>>& ChangerObjects() { return _changerObjects; }
    std::vector<std::string>& TagsDetect() { return _tagsDetect; }

  private:
    bool Detects(const std::string& tag) const;
    void SwapTargets();

    bool _isChangerTrigger = false;
    bool _isDisableTrigger = false;
    bool _isDestroyAfterUse = false;
    std::vector<platform::Ref<platform::Entity>> _targetObjects;
    std::vector<platform::Ref<platform::Entity>> _changerObjects;
    std::vector<std::string> _tagsDetect;

    bool destroyRequested_ = false;
    bool reportedMissingTemplates_ = false;
};

}  // namespace level
