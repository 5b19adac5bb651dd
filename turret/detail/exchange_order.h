#pragma once
// The exchange ordering shared by the two shipped strategies.
//
// For i = 0..n-1 and j = i..n-1, the entries i and j are swapped when both have
// an enemy component and Before(key[j], key[i]). That is neither a stable sort
// nor a textbook one: ties land where the swaps made for other entries put them,
// and entries without an enemy component never move. The result has to be this
// procedure's exactly, so it is kept as written; only the cost is trimmed: each
// entity's enemy component is looked up once, and its key read once, before the
// quadratic walk (the walk itself then touches two flat arrays).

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
    struct Entry {
        platform::Ref<platform::Entity> entity;
        bool hasEnemy;
        Key key;
    };
    std::vector<Entry> entries;
    entries.reserve(availibleTargets.size());
    for (const platform::Ref<platform::Entity>& target : availibleTargets) {
        const platform::Entity* e = target.TryGet();
        const AbstractEnemy* enemy = e != nullptr ? e->GetComponent<AbstractEnemy>() : nullptr;
        entries.push_back(
            Entry{target, enemy != nullptr, enemy != nullptr ? readKey(*enemy) : Key{}});
    }
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i; j < count; ++j) {
            if (!entries[i].hasEnemy || !entries[j].hasEnemy) {
                platform::Log::Error(ENEMY_COMPONENT_REQUIRED);
                continue;
            }
            if (before(entries[j].key, entries[i].key)) std::swap(entries[i], entries[j]);
        }
    }
    std::vector<platform::Ref<platform::Entity>> result;
    result.reserve(count);
    for (Entry& entry : entries)
        result.push_back(std::move(entry.entity));
    return result;
}

}  // namespace turret::detail
