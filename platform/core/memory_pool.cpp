#include "platform/core/memory_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_POOL_OFF 1
#endif
#endif

namespace platform::detail {
namespace {

constexpr std::size_t STEP = 16;
constexpr std::size_t CLASSES = POOL_MAX_BLOCK / STEP;  // class c holds blocks of (c + 1) * STEP
constexpr std::size_t RUN = std::size_t{64} << 10;
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t RANGE = std::size_t{16} << 30;
constexpr std::size_t RUNS = RANGE / RUN;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the unused rest of the class's newest run
    char* end = nullptr;
};

// Plain data with constant initialisation: the pool lives until the process
// ends, after every static destructor that might still free a block.
struct Pool {
    std::mutex lock;
    bool tried = false;
    char* base = nullptr;     // the reserved range, huge-page aligned; null when not reserved
    char* nextRun = nullptr;  // the first run not yet given to a class
    std::size_t inUse = 0;    // bytes of the blocks handed out and not given back
    SizeClass classes[CLASSES];
    std::uint8_t runClass[RUNS];  // the class of each run handed out (for the backend's frees)
};

constinit Pool pool{};

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / STEP;
}

bool Owns(const void* block) {
    const auto* p = static_cast<const char*>(block);
    return pool.base != nullptr && p >= pool.base && p < pool.base + RANGE;
}

// Reserves the range on first use. Called with the lock held.
void Reserve() {
    pool.tried = true;
#ifndef PLATFORM_POOL_OFF
    // Address space only: the kernel backs a page when it is first written.
    void* mapped = mmap(nullptr, RANGE + HUGE_PAGE, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
    auto* raw = static_cast<char*>(mapped);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
    char* aligned = raw + ((HUGE_PAGE - at % HUGE_PAGE) % HUGE_PAGE);
    // Hand back the unaligned ends; a failure here only keeps them reserved.
    if (aligned != raw) munmap(raw, static_cast<std::size_t>(aligned - raw));
    char* rangeEnd = aligned + RANGE;
    const std::size_t tail = static_cast<std::size_t>((raw + RANGE + HUGE_PAGE) - rangeEnd);
    if (tail != 0) munmap(rangeEnd, tail);
    // A hint: without transparent huge pages the range works with small pages.
    madvise(aligned, RANGE, MADV_HUGEPAGE);
    pool.base = aligned;
    pool.nextRun = aligned;
#endif
}

// A block of class `c`, or null when the range is used up or not reserved.
// Called with the lock held.
void* Take(std::size_t c) {
    SizeClass& sc = pool.classes[c];
    const std::size_t size = (c + 1) * STEP;
    if (sc.free != nullptr) {
        FreeBlock* block = sc.free;
        sc.free = block->next;
        pool.inUse += size;
        return block;
    }
    if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < size) {
        if (pool.base == nullptr || pool.nextRun == pool.base + RANGE) return nullptr;
        pool.runClass[static_cast<std::size_t>(pool.nextRun - pool.base) / RUN] =
            static_cast<std::uint8_t>(c);
        sc.next = pool.nextRun;
        sc.end = pool.nextRun + RUN;
        pool.nextRun += RUN;
    }
    void* block = sc.next;
    sc.next += size;
    pool.inUse += size;
    return block;
}

void Give(void* block, std::size_t c) {
    auto* b = static_cast<FreeBlock*>(block);
    SizeClass& sc = pool.classes[c];
    b->next = sc.free;
    sc.free = b;
    pool.inUse -= (c + 1) * STEP;
}

// A pooled block, or null when the size or the pool does not allow one.
void* TryPooled(std::size_t size) {
    if (size > POOL_MAX_BLOCK) return nullptr;
    std::scoped_lock hold(pool.lock);
    if (!pool.tried) Reserve();
    return Take(ClassOf(size));
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (void* block = TryPooled(size)) return block;
    return ::operator new(size);
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!Owns(block)) {
        ::operator delete(block);
        return;
    }
    std::scoped_lock hold(pool.lock);
    Give(block, ClassOf(size));
}

std::size_t PoolBytesInUse() {
    std::scoped_lock hold(pool.lock);
    return pool.inUse;
}

bool PoolActive() {
    std::scoped_lock hold(pool.lock);
    if (!pool.tried) Reserve();
    return pool.base != nullptr;
}

void* PoolAllocateForBackend(std::size_t size) {
    if (void* block = TryPooled(size)) return block;
    return std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc): the backend's own default
}

void PoolFreeForBackend(void* block) {
    if (block == nullptr) return;
    if (!Owns(block)) {
        std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
        return;
    }
    std::scoped_lock hold(pool.lock);
    const std::size_t run = static_cast<std::size_t>(static_cast<char*>(block) - pool.base) / RUN;
    Give(block, pool.runClass[run]);
}

}  // namespace platform::detail

namespace platform::detail {

void* PoolAllocateAlignedForBackend(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
    if (align <= STEP)
        if (void* block = TryPooled(size)) return block;
    const std::size_t a = align < sizeof(void*) ? sizeof(void*) : align;
    // From the C allocator, never the pool: a pooled block is always one the
    // free below can tell by its address.
    auto* raw = static_cast<char*>(std::malloc(size + sizeof(void*) + a - 1));  // NOLINT
    if (raw == nullptr) return nullptr;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    char* aligned = raw + (sizeof(void*) + (a - at % a) % a);
    std::memcpy(aligned - sizeof(void*), &raw, sizeof(void*));
    return aligned;
}

void PoolFreeAlignedForBackend(void* block) {
    if (block == nullptr) return;
    if (Owns(block)) {
        PoolFreeForBackend(block);
        return;
    }
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(block) - sizeof(void*), sizeof(void*));
    PoolFreeForBackend(raw);
}

}  // namespace platform::detail
