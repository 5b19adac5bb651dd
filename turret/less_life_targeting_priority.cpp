/*
 * Puts targets with less life first: the test given to ExchangeOrder holds only when the later
 * life is strictly smaller, so equal lives fail it.
 */
#include "turret/less_life_targeting_priority.h"

#include "turret/detail/exchange_order.h"

namespace turret {

std::vector<platform::Ref<platform::Entity>> LessLifeTargetingPriority::OrderTargetsByPriority(
    const std::vector<platform::Ref<platform::Entity>>& availibleTargets) const {
    return detail::ExchangeOrder<float>(
        availibleTargets, [](const AbstractEnemy& e) { return e.GetLife(); },
        [](float later, float earlier) { return later < earlier; });
}

}  // namespace turret
