/*
 * Runs a trigger's actions on entry: the destruction guard and the tag test come first, then the
 * swap, the disabling and the destruction, each behind its own flag. Targets and templates are
 * paired by index across two lists, and both are held as references that are resolved at each
 * firing.
 */
#include "level/trigger_changer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace level {

void TriggerChanger::Describe(platform::TypeBuilder& t) {
    t.Field("_isChangerTrigger", &TriggerChanger::_isChangerTrigger)
        .Field("_isDisableTrigger", &TriggerChanger::_isDisableTrigger)
        .Field("_isDestroyAfterUse", &TriggerChanger::_isDestroyAfterUse)
        .Field("_targetObjects", &TriggerChanger::_targetObjects)
        .Field("_changerObjects", &TriggerChanger::_changerObjects)
        .Field("_tagsDetect", &TriggerChanger::_tagsDetect);
}

// The comparison is exact, including case. An empty list matches nothing, so such a trigger never
// fires.
bool TriggerChanger::Detects(const std::string& tag) const {
    return std::find(_tagsDetect.begin(), _tagsDetect.end(), tag) != _tagsDetect.end();
}

void TriggerChanger::OnTriggerEnter(platform::Collider& other) {
    // The entity is already on its way out: a second collider of the same
    // physics step must not fire it again.
    if (destroyRequested_) return;
    if (!Detects(other.GetEntity().Tag())) return;
    if (_isChangerTrigger) SwapTargets();
    // A swap has already deactivated the targets that had a template; this also reaches those that
    // had none. The new copies are not in the list and stay untouched.
    if (_isDisableTrigger) {
        for (const platform::Ref<platform::Entity>& target : _targetObjects)
            if (platform::Entity* e = target.TryGet()) e->SetActive(false);
    }
    if (_isDestroyAfterUse) {
        destroyRequested_ = true;
        GetWorld().Destroy(GetEntity());
    }
}

void TriggerChanger::SwapTargets() {
    bool missing = false;
    for (std::size_t i = 0; i < _targetObjects.size(); ++i) {
        platform::Entity* target = _targetObjects[i].TryGet();
        // A vanished target is passed over before its template is looked at, so it never counts as
        // missing one.
        if (target == nullptr) continue;
        // The index check allows a shorter template list: with three targets and two templates,
        // target 2 gets null here and is not swapped.
        const platform::Entity* original =
            i < _changerObjects.size() ? _changerObjects[i].TryGet() : nullptr;
        if (original == nullptr) {
            missing = true;
            continue;
        }
        // A copy without parent keeps the template's own scale.
        const platform::Transform& place = target->GetTransform();
        GetWorld().Copy(*original, place.Position(), place.Rotation());
        target->SetActive(false);
    }
    // Reported after the loop, so one line covers all unmatched targets, and the flag silences
    // later firings.
    if (missing && !reportedMissingTemplates_) {
        reportedMissingTemplates_ = true;
        platform::Log::Error(CHANGER_TEMPLATES_MISSING + GetEntity().Name(), this);
    }
}

}  // namespace level
