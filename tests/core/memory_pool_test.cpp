#include "platform/core/memory_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/world.h"

namespace platform::detail {
namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(MemoryPool, BlocksAreAlignedUsableAndReusedBySize) {
    struct Case {
        std::size_t size;
    };
    for (const Case c : {Case{1}, Case{16}, Case{17}, Case{152}, Case{POOL_MAX_BLOCK},
                         Case{POOL_MAX_BLOCK + 1}, Case{100000}}) {
        SCOPED_TRACE(c.size);
        void* a = PoolAllocate(c.size);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Address(a) % 16, 0U);
        std::memset(a, 0xab, c.size);  // the whole block is writable
        void* b = PoolAllocate(c.size);
        EXPECT_NE(a, b);
        std::memset(b, 0xcd, c.size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab);
        PoolFree(b, c.size);
        if (PoolActive() && c.size <= POOL_MAX_BLOCK) {
            // The next block of the class is the one just given back.
            void* again = PoolAllocate(c.size);
            EXPECT_EQ(again, b);
            PoolFree(again, c.size);
        }
        PoolFree(a, c.size);
    }
    PoolFree(nullptr, 16);  // no effect
}

TEST(MemoryPool, CountsTheBytesOfItsBlocksInUse) {
    if (!PoolActive()) GTEST_SKIP() << "blocks come from the global allocator in this build";
    const std::size_t before = PoolBytesInUse();
    void* a = PoolAllocate(17);                    // a 32-byte block
    void* big = PoolAllocate(POOL_MAX_BLOCK + 1);  // not the pool's
    EXPECT_EQ(PoolBytesInUse(), before + 32);
    PoolFree(a, 17);
    PoolFree(big, POOL_MAX_BLOCK + 1);
    EXPECT_EQ(PoolBytesInUse(), before);
}

TEST(MemoryPool, ObjectsOfOneKindMadeInARowLieInARow) {
    if (!PoolActive()) GTEST_SKIP() << "blocks come from the global allocator in this build";
    World world;
    std::vector<Entity*> made;
    for (int i = 0; i < 64; ++i)
        made.push_back(&world.CreateEntity("E"));
    // Within a run the stride between consecutive entities (and their
    // transforms) is their size class; a new run may begin anywhere.
    std::size_t inStep = 0;
    for (std::size_t i = 1; i < made.size(); ++i) {
        const std::uintptr_t step = Address(made[i]) - Address(made[i - 1]);
        const std::uintptr_t transformStep =
            Address(&made[i]->GetTransform()) - Address(&made[i - 1]->GetTransform());
        if (step == (sizeof(Entity) + 15) / 16 * 16 &&
            transformStep == (sizeof(Transform) + 15) / 16 * 16)
            ++inStep;
    }
    EXPECT_GE(inStep, made.size() - 4);
}

TEST(MemoryPool, TheBackendsHooksTakeBackBlocksOfTheCAllocator) {
    // Blocks the backend took before the pool was installed came from malloc.
    void* old = std::malloc(40);  // NOLINT(cppcoreguidelines-no-malloc)
    PoolFreeForBackend(old);      // back to free(): the sanitizer builds check it
    for (const std::size_t size : {std::size_t{24}, std::size_t{400}, POOL_MAX_BLOCK * 4}) {
        void* block = PoolAllocateForBackend(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0, size);
        PoolFreeForBackend(block);
    }
    if (PoolActive()) {
        // Unsized, a block still goes back to its own class.
        void* a = PoolAllocateForBackend(100);
        PoolFreeForBackend(a);
        EXPECT_EQ(PoolAllocate(100), a);
        PoolFree(a, 100);
    }
    PoolFreeForBackend(nullptr);
}

TEST(MemoryPool, TheBackendsAlignedHooksKeepEveryAlignmentAndItsOwnOlderBlocks) {
    struct Case {
        std::size_t size;
        int alignment;
    };
    for (const Case c : {Case{56, 16}, Case{376, 16}, Case{40, 64}, Case{5000, 16}, Case{8, 128}}) {
        SCOPED_TRACE(c.size);
        void* block = PoolAllocateAlignedForBackend(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(Address(block) % static_cast<std::size_t>(c.alignment), 0U);
        std::memset(block, 0x5a, c.size);
        PoolFreeAlignedForBackend(block);
    }
    // A block laid out by the backend's own aligned allocator, before the
    // hooks: the C block's address stored just before the aligned address.
    auto* raw = static_cast<char*>(std::malloc(64 + sizeof(void*) + 15));  // NOLINT
    char* aligned = raw + sizeof(void*);
    aligned += (16 - Address(aligned) % 16) % 16;
    std::memcpy(aligned - sizeof(void*), &raw, sizeof(void*));
    PoolFreeAlignedForBackend(aligned);  // freed through `raw`: the sanitizers check it
    PoolFreeAlignedForBackend(nullptr);
}

}  // namespace
}  // namespace platform::detail
