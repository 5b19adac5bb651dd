/*
 * Edits a transform's ordered child list, which moves from the in-place pointer to a pool block at
 * the second child and stays there after removals.
 */
#include "platform/core/transform_children.h"

#include <algorithm>

#include "platform/core/pool_allocator.h"

namespace platform {

namespace {

detail::PoolAllocator<Transform*> blocks;

}  // namespace

TransformChildren::~TransformChildren() {
    if (capacity_ > 1) blocks.deallocate(many_, capacity_);
}

void TransformChildren::Insert(std::size_t index, Transform* child) {
    index = std::min<std::size_t>(index, size_);
    if (size_ == capacity_) {
        // Twice the room (at least two places), the children in the same order.
        const std::uint32_t capacity = std::max<std::uint32_t>(2, capacity_ * 2);
        Transform** grown = blocks.allocate(capacity);
        std::copy(begin(), end(), grown);
        if (capacity_ > 1) blocks.deallocate(many_, capacity_);
        // many_ shares storage with one_, so this write comes after the copy, which still reads
        // the old children through begin().
        many_ = grown;
        capacity_ = capacity;
    }
    Transform** data = Data();
    // Runs from the back because the ranges overlap; a forward copy would overwrite children not
    // yet moved.
    std::copy_backward(data + index, data + size_, data + size_ + 1);
    data[index] = child;
    ++size_;
}

void TransformChildren::Remove(const Transform* child) {
    Transform** data = Data();
    Transform** last = data + size_;
    Transform** found = std::find(data, last, child);
    if (found == last) return;
    std::copy(found + 1, last, found);
    --size_;
}

}  // namespace platform
