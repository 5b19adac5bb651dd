/*
 * Moves watches on and off a list's queue, keeping each watch's queued_ flag and the list's hole
 * count in step.
 */
#include "platform/core/transform_watch.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace platform {

void TransformWatch::Watch(Transform& transform, TransformWatchList& list) {
    // Repeating the same pair keeps a pending queue entry, which Reset() would drop.
    if (transform_ == &transform && list_ == &list) return;
    Reset();
    transform_ = &transform;
    list_ = &list;
    transform.AddWatch(*this);
}

void TransformWatch::Reset() {
    if (transform_ != nullptr) transform_->RemoveWatch(*this);
    if (list_ != nullptr && queued_) list_->Remove(*this);
    transform_ = nullptr;
    list_ = nullptr;
    queued_ = false;
}

void TransformWatchList::Take(std::vector<TransformWatch*>& out) {
    out.clear();
    // The queue takes over the caller's old buffer, so its capacity is reused.
    out.swap(queued_);
    if (holes_ > 0) std::erase(out, nullptr);
    holes_ = 0;
    for (TransformWatch* watch : out)
        watch->queued_ = false;
}

void TransformWatchList::Clear() {
    for (TransformWatch* watch : queued_)
        if (watch != nullptr) watch->queued_ = false;
    queued_.clear();
    holes_ = 0;
}

void TransformWatchList::Remove(TransformWatch& watch) {
    // Erasing the entry would shift later watches and leave their slot_ wrong.
    queued_[watch.slot_] = nullptr;
    ++holes_;
    watch.queued_ = false;
}

}  // namespace platform
