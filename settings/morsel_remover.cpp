/*
 * Hides or shows removable objects by the stored option. OnCreate settles the singleton and the
 * key, then OnEnable and each scene load run LoadObjects, whose search result is what the two
 * public setters act on later.
 */
#include "settings/morsel_remover.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/keep_first.h"
#include "settings/detail/removable_search.h"

namespace settings {

void MorselRemover::OnCreate() {
    copy_ = !detail::KeepFirstAcrossLoads(*this, instance_);
    platform::PreferenceStore& store = platform::PreferenceStore::Current();
    // With the key missing and `offObjects` true this stores 1, so the first LoadObjects already
    // hides the objects.
    if (!store.HasKey(hideObjectsSection)) store.SetInt(hideObjectsSection, offObjects ? 1 : 0);
}

void MorselRemover::OnEnable() {
    if (copy_) return;
    if (!sceneLoaded_.Connected())
        sceneLoaded_ = GetWorld().SceneLoaded().Subscribe(*this, &MorselRemover::OnSceneLoaded);
    LoadObjects();
}

void MorselRemover::OnSceneLoaded(const platform::Scene& /*scene*/) {
    LoadObjects();
}

void MorselRemover::LoadObjects() {
    objectsToRemove_ = detail::FindRemovableObjects(GetWorld());
    if (platform::PreferenceStore::Current().GetInt(hideObjectsSection, 0) <= 0)
        SetObjectsActive();
    else
        SetObjectsNotActive();
}

void MorselRemover::SetObjectsActive() {
    SetObjects(true);
}

void MorselRemover::SetObjectsNotActive() {
    SetObjects(false);
}

void MorselRemover::SetObjects(bool active) {
    // Stops only calls made before the first search; an empty search result passes and changes
    // nothing.
    if (!objectsToRemove_) {
        platform::Log::Info(OBJECTS_NOT_LOADED, this);
        return;
    }
    detail::SetEntitiesActive(*objectsToRemove_, active);
}

}  // namespace settings
