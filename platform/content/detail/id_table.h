#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Entity;
}

namespace platform::detail {

// The entities of one content file by id. A scene of 100,000 entities adds
// 100,000 ids one after another: the table is open addressing over slots that
// hold a part of each key's hash, so that adding a new id reads one slot (a
// node-based map reads a node elsewhere and allocates one per id), and the keys
// lie one after another in one string.
class IdTable {
  public:
    void Reserve(std::size_t count);
    // The entity already under `key`; otherwise adds `entity` under it and
    // returns null.
    Entity* Insert(std::string_view key, Entity& entity);
    Entity* Find(std::string_view key) const;
    std::size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint32_t keyStart;
        std::uint32_t keySize;
        Entity* entity;
    };
    struct Slot {
        std::uint32_t hash;   // the hash's high half; any value in an empty slot
        std::uint32_t entry;  // entries_ index + 1; 0 for an empty slot
    };

    // The slot that holds `key`, or the empty one where it would go.
    std::size_t SlotOf(std::string_view key, std::uint64_t hash) const;
    std::string_view KeyOf(const Entry& entry) const {
        return std::string_view(keys_).substr(entry.keyStart, entry.keySize);
    }
    void Grow(std::size_t slots);

    std::vector<Entry> entries_;  // in the order they came
    std::string keys_;
    std::vector<Slot> slots_;  // a power of two, at least twice the entries
};

}  // namespace platform::detail
