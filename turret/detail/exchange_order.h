#pragma once
// The exchange ordering shared by the two shipped strategies.
//
// For i = 0..n-1 and j = i..n-1, the entries i and j are swapped when both have
// an enemy component and Before(key[j], key[i]). That is neither a stable sort
// nor a textbook one: ties land where the swaps made for other entries put them,
// and entries without an enemy component never move. The result has to be this
// procedure's exactly, so it is kept as written; only the cost is trimmed: each
// entity's enemy component is looked up once, and its key read once, before the
// quadratic walk, which then touches flat arrays of keys and positions (and, in
// the common case where every entity has an enemy component, skips the checks).

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "turret/abstract_enemy.h"

namespace turret::detail {

inline constexpr std::string_view ENEMY_COMPONENT_REQUIRED =
    "Enemies must have a script inherting from AbstractEnemy to use this algorithm";

template <class Key, class ReadKey, class Before>
std::vector<platform::Ref<platform::Entity>> ExchangeOrder(
    const std::vector<platform::Ref<platform::Entity>>& availibleTargets, ReadKey readKey,
    Before before) {
    const std::size_t count = availibleTargets.size();
    // Flat arrays: the key of each entry and where it came from.
    std::vector<Key> keys(count);
    std::vector<std::uint32_t> order(count);
    std::vector<unsigned char> hasEnemy(count);
    bool everyoneHasEnemy = true;
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Entity* e = availibleTargets[i].TryGet();
        const AbstractEnemy* enemy = e != nullptr ? e->GetComponent<AbstractEnemy>() : nullptr;
        order[i] = static_cast<std::uint32_t>(i);
        hasEnemy[i] = enemy != nullptr ? 1 : 0;
        everyoneHasEnemy = everyoneHasEnemy && enemy != nullptr;
        if (enemy != nullptr) keys[i] = readKey(*enemy);
    }
    if (everyoneHasEnemy) {
        for (std::size_t i = 0; i < count; ++i) {
            Key current = keys[i];
            for (std::size_t j = i; j < count; ++j) {
                if (!before(keys[j], current)) continue;
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
                current = keys[i];
            }
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i; j < count; ++j) {
                if (hasEnemy[i] == 0 || hasEnemy[j] == 0) {
                    platform::Log::Error(ENEMY_COMPONENT_REQUIRED);
                    continue;
                }
                if (!before(keys[j], keys[i])) continue;
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
                std::swap(hasEnemy[i], hasEnemy[j]);
            }
        }
    }
    std::vector<platform::Ref<platform::Entity>> result;
    result.reserve(count);
    for (const std::uint32_t from : order)
        result.push_back(availibleTargets[from]);
    return result;
}

}  // namespace turret::detail
