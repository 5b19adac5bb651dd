/*
 * Picks a target by asking the derived strategy for an order and testing candidates from the
 * front.
 */
#include "turret/abstract_target_priority.h"

namespace turret {

using platform::Entity;
using platform::Ref;

Ref<Entity> AbstractTargetPriority::GetTarget(const std::vector<Ref<Entity>>& availibleTargets,
                                              const IsTargeReadyDelegate& IsTargetReady,
                                              Ref<Entity>& bestCandidateTarget) const {
    const std::vector<Ref<Entity>> ordered = OrderTargetsByPriority(availibleTargets);
    // An empty order leaves bestCandidateTarget as the caller passed it, so an earlier candidate
    // can remain there.
    if (ordered.empty()) return {};
    bestCandidateTarget = ordered.front();
    if (!IsTargetReady) return {};
    for (const Ref<Entity>& candidate : ordered)
        if (IsTargetReady(candidate)) return candidate;
    return {};
}

}  // namespace turret
