#pragma once

#include <cstddef>

#include "platform/core/memory_pool.h"

namespace platform::detail {

// A standard allocator over the runtime's pool, for the short arrays that
// every object of a kind carries (an entity's components, a transform's
// watches): their storage then lies beside that of the objects made before
// and after, instead of wherever the global heap puts it.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {
    }  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { PoolFree(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

}  // namespace platform::detail
