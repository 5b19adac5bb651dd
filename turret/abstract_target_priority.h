#pragma once

#include <functional>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/object.h"

namespace turret {

// A shared ordering strategy (a data asset several turrets may reference).
class AbstractTargetPriority : public platform::Object {
  public:
    using IsTargeReadyDelegate =
        std::function<bool(const platform::Ref<platform::Entity>& newTarget)>;

    // The same entities, best first, in a new list; the input is not changed.
    virtual std::vector<platform::Ref<platform::Entity>> OrderTargetsByPriority(
        const std::vector<platform::Ref<platform::Entity>>& availibleTargets) const = 0;

    // The first ready entity of the ordered list, or none. Whenever the list is
    // not empty `bestCandidateTarget` becomes its first entity, ready or not.
    // The callback runs once per entity in order and stops at the first that
    // passes; it may have side effects.
    platform::Ref<platform::Entity> GetTarget(
        const std::vector<platform::Ref<platform::Entity>>& availibleTargets,
        const IsTargeReadyDelegate& IsTargetReady,
        platform::Ref<platform::Entity>& bestCandidateTarget) const;
};

}  // namespace turret
