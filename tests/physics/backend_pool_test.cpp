// The 3D backend's allocations and the runtime's pool: on by default, off when
// the host keeps its own allocator. Each case runs in a fresh process (the
// backend's allocator is set once for the process).
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/memory_pool.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

// Whether a collision object made after the first physics world comes from the pool.
bool BackendObjectsArePooled() {
    World world;
    Physics::Of(world);
    const std::size_t before = detail::PoolBytesInUse();
    auto* object = new btCollisionObject();
    const bool pooled = detail::PoolBytesInUse() >= before + sizeof(btCollisionObject);
    delete object;
    return pooled;
}

class BackendPool : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process for each case
        if (!detail::PoolActive()) GTEST_SKIP() << "the pool is off in this build";
    }
};

TEST_F(BackendPool, TheFirstWorldRoutesTheBackendThroughThePool) {
    EXPECT_EXIT(std::exit(BackendObjectsArePooled() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(BackendPool, AHostThatKeepsItsOwnAllocatorKeepsIt) {
    EXPECT_EXIT(
        {
            Physics::PoolBackendAllocations(false);
            std::exit(BackendObjectsArePooled() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
