#include "platform/core/event.h"

#include <algorithm>

#include "platform/core/log.h"

// The bookkeeping of Event<Args...> that does not depend on the argument types
// lives here once instead of in every instantiation.
//
// Invariant: while a call runs (depth_ > 0) entries are only marked (call set
// to null), never erased or reordered, so a running call's indices stay valid
// and a callable that removes itself is not destroyed under its own feet. The
// outermost call sweeps the marks when it returns.
//
// Boxed callables are destroyed only after the list is consistent again: a
// callable's destructor may run arbitrary code (a captured ScopedConnection
// disconnecting from this very event, for one).

namespace platform::detail {

namespace {

bool IsDead(const ListenerEntry& entry) {
    return entry.liveness.index != 0 && !Object::IsAlive(entry.liveness);
}

bool IsLive(const ListenerEntry& entry) {
    return entry.call != nullptr && !IsDead(entry);
}

// Moves the boxes of the entries that `drop` selects out of the list, erases
// those entries, and leaves the boxes to the caller to destroy afterwards.
template <class Predicate>
std::vector<std::unique_ptr<ListenerBox>> EraseEntries(std::vector<ListenerEntry>& entries,
                                                       Predicate drop) {
    std::vector<std::unique_ptr<ListenerBox>> boxes;
    for (auto& entry : entries) {
        if (drop(entry) && entry.box != nullptr) boxes.push_back(std::move(entry.box));
    }
    std::erase_if(entries, drop);
    return boxes;
}

}  // namespace

void LogEventError(std::string_view text, ObjectId liveness) {
    Log::Error(text, Object::Find(liveness));
}

std::uint64_t EventCore::Add(ListenerEntry entry) {
    // Events that are subscribed to but rarely raised would otherwise keep the
    // entries of dead objects forever; sweeping only before the list would grow
    // its storage keeps the cost amortised.
    if (depth_ == 0 && entries_.size() == entries_.capacity()) SweepDeadObjects();
    entry.id = nextId_++;
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

bool EventCore::RemoveLast(const ListenerKey& key) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].call != nullptr && entries_[i].key == key) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

void EventCore::Disconnect(std::uint64_t id) {
    const std::size_t index = FindId(id);
    if (index != NOT_FOUND && entries_[index].call != nullptr) RemoveAt(index);
}

bool EventCore::IsConnected(std::uint64_t id) const {
    const std::size_t index = FindId(id);
    return index != NOT_FOUND && IsLive(entries_[index]);
}

void EventCore::Clear() {
    if (depth_ > 0) {
        for (auto& entry : entries_) {
            if (entry.call != nullptr) {
                entry.call = nullptr;
                ++removed_;
            }
        }
        return;
    }
    auto entries = std::move(entries_);
    entries_.clear();
    removed_ = 0;
    // `entries` dies here, after the list is already empty.
}

std::size_t EventCore::LiveCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), IsLive));
}

bool EventCore::AnyLive() const {
    return std::any_of(entries_.begin(), entries_.end(), IsLive);
}

void EventCore::Retire(std::shared_ptr<EventCore> core) {
    if (core == nullptr) return;
    core->Clear();
    if (core->depth_ > 0) {
        EventCore* raw = core.get();
        raw->self_ = std::move(core);
    }
}

void EventCore::RemoveAt(std::size_t index) {
    if (depth_ > 0) {
        entries_[index].call = nullptr;
        ++removed_;
        return;
    }
    const auto box = std::move(entries_[index].box);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // `box` dies here, after the list is consistent.
}

void EventCore::Sweep() {
    removed_ = 0;
    const auto boxes =
        EraseEntries(entries_, [](const ListenerEntry& entry) { return entry.call == nullptr; });
}

void EventCore::SweepDeadObjects() {
    const auto boxes = EraseEntries(entries_, IsDead);
}

void EventCore::EndOutermostCall() {
    if (removed_ > 0) Sweep();
    if (self_ != nullptr) {
        // The Event died during the call: this releases the last owner, so
        // nothing may touch the core after this line.
        const auto last = std::move(self_);
    }
}

std::size_t EventCore::FindId(std::uint64_t id) const {
    // Entries are appended with increasing ids and erasing keeps the order.
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const ListenerEntry& e, std::uint64_t v) { return e.id < v; });
    if (it == entries_.end() || it->id != id) return NOT_FOUND;
    return static_cast<std::size_t>(it - entries_.begin());
}

}  // namespace platform::detail
