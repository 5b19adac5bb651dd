#pragma once

#include <vector>

#include "platform/core/object.h"
#include "settings/removable_object.h"

namespace platform {
class World;
}

namespace settings::detail {

// Every RemovableObject on an entity that is active now, in all loaded scenes,
// in creation order. Inactive entities (hidden ones among them) are not found.
std::vector<platform::Ref<RemovableObject>> FindRemovableObjects(const platform::World& world);

// Activates or deactivates the entity of every element that still exists, in
// array order.
void SetEntitiesActive(const std::vector<platform::Ref<RemovableObject>>& objects, bool active);

}  // namespace settings::detail
