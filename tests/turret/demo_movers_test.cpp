/*
 * Steps a small world by hand and compares where scripted movers end up, or which destinations a
 * nav mesh unit picks, with numbers worked out in advance. A test creates an entity, sets the
 * mover's fields, steps the world and then reads the transform, the agent or the captured log. Key
 * events are posted before the step that is to see them, and the unit tests build their floor
 * before the unit's first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "turret/ping_pong_movement.h"
#include "turret/player_control.h"
#include "turret/rts_unit.h"

namespace turret {
namespace {

using platform::KeyCode;
using platform::Vector3;

// gtest constructs a new fixture for each test, so no entity, frame count or logged message
// carries over from one test to the next.
class DemoMoversTest : public ::testing::Test {
  protected:
    platform::World world;
    platform::CaptureLogSink log;

    void Post(platform::InputEventType type, KeyCode key) {
        platform::InputEvent e;
        // The event is stamped for the coming frame, so a test posts first and steps afterwards.
        e.frame = static_cast<std::int64_t>(world.GetTime().FrameCount()) + 1;
        e.type = type;
        e.key = key;
        world.GetService<platform::InputSystem>().Post(e);
    }
};

TEST_F(DemoMoversTest, PingPongReversesAtTheStartOfTheFrameThatReachesTheTime) {
    auto& mover = world.CreateEntity("Mover").AddComponent<PingPongMovement>();
    mover.axis = {1.0f, 0.0f, 0.0f};
    mover.time = 0.5f;
    mover.displacement = 1.0f;
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        world.Step(0.25);
        xs.push_back(mover.GetTransform().Position().x);
    }
    // One frame moves 1.0 x 0.25 = 0.25 and a leg of 0.5 s lasts two frames, which gives two steps
    // out, two back and two out again. These values are exact in binary, so the floats can be
    // compared with ==.
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f}));
}

TEST_F(DemoMoversTest, PingPongWithTimeZeroJittersInPlaceStartingBackwards) {
    auto& mover = world.CreateEntity("Mover").AddComponent<PingPongMovement>();
    // The axis is not normalised: its length of 2 counts, so a frame moves 2 x 1 x 0.25 = 0.5.
    // With no time to wait the direction flips before each move, the first included.
    mover.axis = {0.0f, 0.0f, 2.0f};
    mover.displacement = 1.0f;
    std::vector<float> zs;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.25);
        zs.push_back(mover.GetTransform().Position().z);
    }
    EXPECT_EQ(zs, (std::vector<float>{-0.5f, 0.0f, -0.5f, 0.0f}));
}

TEST_F(DemoMoversTest, PingPongMovesInItsOwnSpace) {
    platform::Entity& e = world.CreateEntity("Mover");
    // A yaw of 90 degrees turns the mover's own +z into world +x, so 2 x 0.5 s = 1 unit shows up
    // in x. The time of 10 s keeps a reversal out of the single frame.
    e.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& mover = e.AddComponent<PingPongMovement>();
    mover.axis = {0.0f, 0.0f, 1.0f};
    mover.time = 10.0f;
    mover.displacement = 2.0f;
    world.Step(0.5);
    EXPECT_NEAR(e.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(e.GetTransform().Position().z, 0.0f, 1e-5f);
}

TEST_F(DemoMoversTest, PlayerControlMovesByTheHorizontalAndVerticalAxes) {
    platform::Entity& e = world.CreateEntity("Player");
    auto& player = e.AddComponent<PlayerControl>();
    EXPECT_FLOAT_EQ(player.speed, 50.0f);
    EXPECT_FLOAT_EQ(player.rotationSpeed, 100.0f);
    player.speed = 10.0f;
    Post(platform::InputEventType::KeyDown, KeyCode::D);  // Horizontal +1
    Post(platform::InputEventType::KeyDown, KeyCode::W);  // Vertical +1: along own y
    world.Step(0.5);
    const Vector3 p = e.GetTransform().Position();
    // Both axes give the full 10 x 0.5 = 5: the diagonal is not shortened to unit length.
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

class RTSUnitTest : public DemoMoversTest {
  protected:
    void Floor(float half) {
        platform::NavMesh& mesh = platform::NavMesh::Of(world);
        mesh.AddSource(
            platform::NavMeshSource::Box({0.0f, 0.0f, 0.0f}, {2 * half, 0.0f, 2 * half}));
        // A fatal assertion leaves just this helper; the calling test would carry on without a
        // built mesh.
        ASSERT_TRUE(mesh.Build());
    }
    RTSUnit& Unit() {
        // Hooks are held back until both components are on the entity, so the unit's creation step
        // can find its agent.
        world.BeginDeferHooks();
        platform::Entity& e = world.CreateEntity("Unit");
        e.AddComponent<platform::NavMeshAgent>();
        RTSUnit& unit = e.AddComponent<RTSUnit>();
        world.EndDeferHooks();
        return unit;
    }
};

TEST_F(RTSUnitTest, PicksDestinationsWithWholeCoordinatesFromMinus25To24) {
    // The floor spans -40 to 40 on both axes, so it lies under the whole range of picks and no
    // draw is refused for being off the mesh.
    Floor(40.0f);
    RTSUnit& unit = Unit();
    world.Step(0.02);
    ASSERT_TRUE(unit.Agent()->HasPath());
    // Later picks, straight from the generator as the unit draws them.
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 3000; ++i) {
        unit.GetNetDestination();
        const Vector3 d = unit.Agent()->Destination();
        ASSERT_EQ(d.x, std::round(d.x));
        ASSERT_EQ(d.z, std::round(d.z));
        ASSERT_GE(d.x, -25.0f);
        ASSERT_LE(d.x, 24.0f);
        ASSERT_GE(d.z, -25.0f);
        ASSERT_LE(d.z, 24.0f);
        // The lower bound is watched on x and the upper one on z. Whole numbers of this size are
        // exact in a float, so == is enough.
        sawMin = sawMin || d.x == -25.0f;
        sawMax = sawMax || d.z == 24.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST_F(RTSUnitTest, OffTheMeshNothingIsSetAndTheNextFrameTriesAgain) {
    Floor(3.0f);  // most picks land more than 2 units off this small floor
    RTSUnit& unit = Unit();
    int framesWithoutPath = 0;
    for (int i = 0; i < 200 && !unit.Agent()->HasPath(); ++i) {
        world.Step(0.02);
        ++framesWithoutPath;
    }
    EXPECT_TRUE(unit.Agent()->HasPath());
    // The count includes the frame that finally got a path, so more than 1 means that at least one
    // frame failed before it.
    EXPECT_GT(framesWithoutPath, 1);
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

TEST_F(RTSUnitTest, WithoutAnAgentItLogsOnceAndStands) {
    Floor(10.0f);
    platform::Entity& e = world.CreateEntity("Lonely");
    e.AddComponent<RTSUnit>();
    // Three frames and still a single message: the error is not repeated per frame.
    world.Run(3, 0.02);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              (std::vector<std::string>{std::string(RTSUnit::NO_AGENT) + "Lonely"}));
}

}  // namespace
}  // namespace turret
