#pragma once

#include <cstddef>
#include <new>

namespace platform::detail {

// Small blocks for the runtime's many objects of a few sizes (entities,
// transforms, components, physics proxies, the physics backend's objects).
//
// Blocks of one size class (16-byte steps up to POOL_MAX_BLOCK bytes) are cut
// from runs of 64 KiB that hold that class alone, so objects made one after
// another lie one after another, and a pass over them in creation order reads
// memory in order. The runs come from one reserved address range committed in
// 2 MiB pieces that the kernel is asked to back with huge pages, which keeps
// address translation cheap when a large world is walked every frame. A freed
// block is reused by the next block of its class; memory is kept for the
// process's life and never handed back.
//
// Larger blocks, and every block when the range cannot be reserved, go to the
// global allocator; so does everything in builds with the address sanitizer,
// which must see each allocation. Safe to call from any thread.
inline constexpr std::size_t POOL_MAX_BLOCK = 1024;

// A block of at least `size` bytes, aligned to 16.
void* PoolAllocate(std::size_t size);
// Returns a block from PoolAllocate with the size it was asked with.
void PoolFree(void* block, std::size_t size) noexcept;

// The bytes of pooled blocks in use now (each counted at its class's size),
// for memory figures: the global allocator's statistics do not see them.
std::size_t PoolBytesInUse();

// Whether blocks come from the pool in this build and process (false when
// the range could not be reserved or the address sanitizer is on).
bool PoolActive();

// Routes the 3D physics backend's allocations through the pool. Installed
// once by the backend's world; blocks the backend took before then go back to
// the C allocator they came from.
void* PoolAllocateForBackend(std::size_t size);
void PoolFreeForBackend(void* block);
// The backend's aligned blocks: from the pool when 16 bytes of alignment do
// (its objects then take their own size, not a size padded for a header);
// otherwise laid out as the backend's own aligned allocator lays them out (the
// address of the C block just before the aligned one), so that a block the
// backend took before the hooks were installed is given back correctly too.
void* PoolAllocateAlignedForBackend(std::size_t size, int alignment);
void PoolFreeAlignedForBackend(void* block);

// A base for classes whose objects come from the pool: `new` and `delete` of
// them (and of classes derived from them, each deleted as its own type or
// through a virtual destructor) use it. Over-aligned types go to the global
// allocator; placement forms construct where they are told.
struct PoolAllocated {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { PoolFree(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
    static void* operator new(std::size_t /*size*/, void* where) noexcept { return where; }
    static void operator delete(void* /*block*/, void* /*where*/) noexcept {}
};

}  // namespace platform::detail
