#pragma once
// Lets a system learn which transforms moved without comparing all of them.
//
// A system derives its per-object record from TransformWatch, points it at a
// transform and a TransformWatchList of its own, and drains the list when it
// needs to catch up: the list holds, once each and in the order of their first
// change, the watches whose transform or one of its ancestors changed (or
// whose transform's entity changed layer) since they were last taken. Catching up after k moves
// thus costs O(k), however many objects are watched. A transform with no watch pays one empty()
// test per change.
//
// A watch detaches itself from its transform and its list when it is
// destroyed or re-pointed, and a transform destroyed first lets go of its
// watches (they stay queued, with no transform). A list must outlive its
// watches: declare it before the records that hold them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/memory_pool.h"

namespace platform {

class Transform;
class TransformWatchList;

// Watches (the physics runtimes' proxies) come from the runtime's pool, beside
// one another in the order they were made; a derived watch is deleted as its
// own type.
class TransformWatch : public detail::PoolAllocated {
  public:
    TransformWatch() = default;
    ~TransformWatch() { Reset(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Watches `transform` (for its own changes and its ancestors') into
    // `list`. It is not queued by this call; Queue() does that on request.
    void Watch(Transform& transform, TransformWatchList& list);
    // Stops watching and leaves the list.
    void Reset();

    // Puts the watch on its list as if its transform had changed (once).
    void Queue();
    bool Queued() const { return queued_; }
    Transform* Watched() const { return transform_; }

  private:
    friend class Transform;
    friend class TransformWatchList;

    Transform* transform_ = nullptr;
    TransformWatchList* list_ = nullptr;
    std::uint32_t slot_ = 0;  // in the list's queue, while queued
    bool queued_ = false;
    // 24 bytes in all: a derived record's own fields start in the same cache line.
};

class TransformWatchList {
  public:
    TransformWatchList() = default;
    TransformWatchList(const TransformWatchList&) = delete;
    TransformWatchList& operator=(const TransformWatchList&) = delete;

    bool Empty() const { return queued_.size() == holes_; }
    std::size_t Size() const { return queued_.size() - holes_; }
    // Moves the queued watches into `out` (cleared first) and empties the
    // list; a watch changed again afterwards is queued anew.
    void Take(std::vector<TransformWatch*>& out);
    // Forgets the queued watches (for a system that has just caught up with
    // everything by other means).
    void Clear();

  private:
    friend class TransformWatch;
    friend class Transform;

    void Push(TransformWatch& watch) {
        if (watch.queued_) return;
        watch.queued_ = true;
        watch.slot_ = static_cast<std::uint32_t>(queued_.size());
        queued_.push_back(&watch);
    }
    // Leaves a hole (null) where the watch was: O(1), and the order of the others stays.
    void Remove(TransformWatch& watch);

    std::vector<TransformWatch*> queued_;
    std::size_t holes_ = 0;
};

inline void TransformWatch::Queue() {
    if (list_ != nullptr) list_->Push(*this);
}

}  // namespace platform
