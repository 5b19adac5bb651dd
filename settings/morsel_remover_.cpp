#include "settings/morsel_remover_.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/keep_first.h"
#include "settings/detail/removable_search.h"

namespace settings {

void MorselRemover_::OnCreate() {
    copy_ = !detail::KeepFirstAcrossLoads(*this, instance_);
}

void MorselRemover_::OnStart() {
    // A copy is gone before it could start; one made in the middle of a frame
    // would still start once before the end of the frame removes it.
    if (copy_) return;
    objectsToRemove_ = detail::FindRemovableObjects(GetWorld());
    if (platform::PreferenceStore::Current().GetInt(hideObjectsSection, 0) <= 0)
        SetObjectsActive();
    else
        SetObjectsNotActive();
}

void MorselRemover_::SetObjectsActive() {
    SetObjects(true);
}

void MorselRemover_::SetObjectsNotActive() {
    SetObjects(false);
}

void MorselRemover_::SetObjects(bool active) {
    if (objectsToRemove_) detail::SetEntitiesActive(*objectsToRemove_, active);
}

}  // namespace settings
