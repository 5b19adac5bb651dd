/*
 * Orders candidate targets by hazard, highest first, by giving the shared exchange ordering a key
 * and a comparison.
 */
#include "turret/stronger_targeting_priority.h"

#include "turret/detail/exchange_order.h"

namespace turret {

std::vector<platform::Ref<platform::Entity>> StrongerTargetingPriority::OrderTargetsByPriority(
    const std::vector<platform::Ref<platform::Entity>>& availibleTargets) const {
    // The comparison is strict, so equal hazards never ask for an exchange.
    return detail::ExchangeOrder<int>(
        availibleTargets, [](const AbstractEnemy& e) { return e.GetHazard(); },
        [](int later, int earlier) { return later > earlier; });
}

}  // namespace turret
