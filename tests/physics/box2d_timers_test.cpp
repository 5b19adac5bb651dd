// Box2D's per-island timers are replaced by the runtime's own, which do
// nothing while off: a step of a world with many islands calls them (so the
// library's own timer is not the one in use) and measures nothing.
#include "platform/physics/box2d/box2d_timers.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box2d/box2d_world.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform::test {
namespace {

TEST(Box2DTimers, AStepCallsTheRuntimesTimersWhichMeasureNothingUntilTurnedOn) {
    CaptureLogSink log;
    World world;
    Physics2D& physics = Physics2D::Of(world);
    // Bodies far apart: each is an island of its own, which Box2D times.
    for (int i = 0; i < 50; ++i) {
        Entity& e = world.CreateEntity("ball");
        e.GetTransform().SetPosition({4.0f * static_cast<float>(i), 0.0f, 0.0f});
        e.AddComponent<CircleCollider2D>();
        e.AddComponent<RigidBody2D>();
    }
    physics.Step(0.02f);
    const std::uint64_t before = detail::Box2DTimerCalls();
    physics.Step(0.02f);
    // Box2D reached our definitions: with the library's own timer linked in,
    // the count would not move.
    EXPECT_GE(detail::Box2DTimerCalls() - before, 50u);
    const b2Profile& profile = physics.Backend().Backend().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.solveInit, 0.0f);

    detail::SetBox2DTimersEnabled(true);
    physics.Step(0.02f);
    detail::SetBox2DTimersEnabled(false);
    EXPECT_GT(detail::Box2DTimerCalls() - before, 100u);
    EXPECT_GE(physics.Backend().Backend().GetProfile().step, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace platform::test
