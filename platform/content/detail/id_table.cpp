/*
 * Looks up entities by string id with linear probing over a power-of-two slot array. A hash's low
 * bits pick the first slot; its high half, kept in the slot, saves comparing texts that can't
 * match. Insert grows the slots before it probes, which leaves the empty ones that end a search.
 */
#include "platform/content/detail/id_table.h"

#include <functional>

namespace platform::detail {

namespace {

constexpr std::size_t FIRST_SLOTS = 64;

std::uint64_t HashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

std::uint32_t HighHalf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

void IdTable::Reserve(std::size_t count) {
    std::size_t slots = FIRST_SLOTS;
    // A count of 100 takes 64 to 128 to 256, the first power of two not below 200.
    while (slots < 2 * count)
        slots *= 2;
    if (slots > slots_.size()) Grow(slots);
    entries_.reserve(count);
}

std::size_t IdTable::SlotOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // Ends at the key or an empty slot, so slots_ must not be empty or full.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return i;
        if (slot.hash == HighHalf(hash) && KeyOf(entries_[slot.entry - 1]) == key) return i;
    }
}

Entity* IdTable::Insert(std::string_view key, Entity& entity) {
    // With 64 slots, the 33rd entry needs 66 and doubles the table.
    if (2 * (entries_.size() + 1) > slots_.size())
        Grow(slots_.empty() ? FIRST_SLOTS : 2 * slots_.size());
    const std::uint64_t hash = HashOf(key);
    Slot& slot = slots_[SlotOf(key, hash)];
    if (slot.entry != 0) return entries_[slot.entry - 1].entity;
    entries_.push_back({static_cast<std::uint32_t>(keys_.size()),
                        static_cast<std::uint32_t>(key.size()), &entity});
    keys_.append(key);
    slot = {HighHalf(hash), static_cast<std::uint32_t>(entries_.size())};
    return nullptr;
}

Entity* IdTable::Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(key, HashOf(key))];
    return slot.entry == 0 ? nullptr : entries_[slot.entry - 1].entity;
}

void IdTable::Grow(std::size_t slots) {
    slots_.assign(slots, Slot{0, 0});
    const std::size_t mask = slots - 1;
    // Stored keys are distinct, so the first empty slot will do.
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::uint64_t hash = HashOf(KeyOf(entries_[e]));
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots_[i].entry != 0)
            i = (i + 1) & mask;
        slots_[i] = {HighHalf(hash), static_cast<std::uint32_t>(e + 1)};
    }
}

}  // namespace platform::detail
