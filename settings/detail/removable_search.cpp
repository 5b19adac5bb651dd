/*
 * Takes a list of removable objects and switches their entities later. Since the search finds only
 * active entities, the list has to be taken before hiding them and kept to show them again.
 */
#include "settings/detail/removable_search.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace settings::detail {

std::vector<platform::Ref<RemovableObject>> FindRemovableObjects(const platform::World& world) {
    const std::vector<RemovableObject*> found = world.FindAll<RemovableObject>();
    return {found.begin(), found.end()};
}

void SetEntitiesActive(const std::vector<platform::Ref<RemovableObject>>& objects, bool active) {
    for (const platform::Ref<RemovableObject>& object : objects)
        if (RemovableObject* live = object.TryGet()) live->GetEntity().SetActive(active);
}

}  // namespace settings::detail
