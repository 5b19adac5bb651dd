/*
 * Runs six small behaviours in a simulated world: wandering between spots, turning, timed removal,
 * freeing the cursor, storing a particle scale and pinch zooming. A test builds an entity, sets
 * the component's fields, steps the world if time matters, then reads back state or the captured
 * log. World, log and frame helper come from LevelTest; ControllerTest adds a walkable area and an
 * animator controller, PinchZoomTest a camera and posted touches. Tests that loop over cases share
 * one world, so the old entity has to be gone before the next case starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/controller.h"
#include "level/explosions_particle_system_scaler.h"
#include "level/force_enable_cursor.h"
#include "level/kit_destroy_timed.h"
#include "level/pinch_zoom.h"
#include "level/rotation.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_builder.h"
#include "platform/input/input_system.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/render/display.h"
#include "platform/render/effects_recorder.h"
#include "tests/level/level_test_support.h"

namespace level::test {
namespace {

using platform::Entity;
using platform::Vector2;
using platform::Vector3;

// ---- Controller ----

class ControllerTest : public LevelTest {
  protected:
    // Builds what a wanderer depends on: an animator controller with the two bools that Idle() and
    // Moving() read, and a flat walkable box around the origin. If the mesh doesn't build, the
    // fatal assertion ends the set-up and the test body isn't run.
    void SetUp() override {
        platform::AnimatorControllerBuilder b("Walker");
        b.AddBool("idle").AddBool("move");
        b.AddLayer("Base Layer").AddState("Walk").Loop(true);
        walk = std::move(b.Build().controller);
        platform::NavMesh::Of(world).AddSource(
            platform::NavMeshSource::Box({0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 20.0f}));
        ASSERT_TRUE(platform::NavMesh::Of(world).Build());
    }
    // The counter gives each spot its own name, even when two spots share one position.
    platform::Transform& Spot(const Vector3& position) {
        Entity& e = world.CreateEntity("Spot " + std::to_string(spots++));
        e.GetTransform().SetPosition(position);
        return e.GetTransform();
    }
    // Fills moveSpots before a frame has run, so the controller sees the whole list when it
    // starts. The two flags leave out a component, for the test of incomplete wanderers.
    Controller& Wanderer(const Vector3& position, std::vector<platform::Transform*> moveSpots,
                         bool withAgent = true, bool withAnimator = true) {
        Entity& e = world.CreateEntity("Wanderer");
        e.GetTransform().SetPosition(position);
        if (withAgent) e.AddComponent<platform::NavMeshAgent>().speed = 2.0f;
        // The animator gets a plain pointer; the fixture's unique_ptr keeps the ownership.
        if (withAnimator) e.AddComponent<platform::Animator>().controller = walk.get();
        Controller& c = e.AddComponent<Controller>();
        for (platform::Transform* spot : moveSpots)
            c.moveSpots.emplace_back(spot);
        return c;
    }
    // Dereferences the animator without a check, so this and Moving() are for wanderers built with
    // one.
    static bool Idle(const Controller& c) {
        return c.GetComponent<platform::Animator>()->GetBool(Controller::IDLE_PARAMETER);
    }
    static bool Moving(const Controller& c) {
        return c.GetComponent<platform::Animator>()->GetBool(Controller::MOVE_PARAMETER);
    }

    std::unique_ptr<platform::AnimatorController> walk;
    int spots = 0;
};

// With a single spot each new pick is the spot it already stands on, which counts as an arrival
// again. The animator must therefore stay idle across the end of a wait and not flicker to moving.
TEST_F(ControllerTest, WithOneSpotItWalksThereAndThenStaysIdle) {
    Controller& c = Wanderer({-5.0f, 0.0f, 0.0f}, {&Spot({5.0f, 0.0f, 0.0f})});
    EXPECT_FLOAT_EQ(c.StartWaitTime(), 1.0f);
    Frames(10);
    EXPECT_TRUE(Moving(c));
    EXPECT_FALSE(Idle(c));
    // The walk takes 5 seconds, or 250 frames at 50 a second. The 510 frames run so far leave
    // about 5 seconds for one-second waits to end and restart.
    Frames(500);  // 10 units at 2 per second, then many waits
    // 100 frames are 2 seconds, longer than one wait, so at least one new pick falls inside the
    // checked stretch.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        ASSERT_TRUE(Idle(c)) << "frame " << i;
        ASSERT_FALSE(Moving(c));
    }
    EXPECT_LT(Vector3::Distance(c.GetTransform().Position(), {5.0f, 0.0f, 0.0f}), 0.05f);
    EXPECT_EQ(c.RandomSpot(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// The limit is strict: a distance of exactly 0.05 still counts as walking, 0.049 as arrived.
TEST_F(ControllerTest, ArrivalIsCloserThan005) {
    struct Case {
        float offset;
        bool arrived;
    };
    for (const Case& k : {Case{0.05f, false}, Case{0.049f, true}}) {
        SCOPED_TRACE(k.offset);
        // The agent can't walk: it stays where it stands, off the spot by exactly the offset.
        Controller& c = Wanderer({0.0f, 0.0f, 0.0f}, {});
        auto& agent = *c.GetComponent<platform::NavMeshAgent>();
        agent.speed = 0.0f;
        ASSERT_TRUE(agent.Warp({0.0f, 0.0f, 0.0f}));
        // The spot is measured from where the agent really stands after the warp, so the distance
        // equals the offset even if the warp adjusted the position.
        const Vector3 at = c.GetTransform().Position();
        c.moveSpots.emplace_back(&Spot({at.x - k.offset, at.y, at.z}));
        Frames(1);
        EXPECT_EQ(Idle(c), k.arrived);
        EXPECT_EQ(Moving(c), !k.arrived);
        // The first stop lasts one frame: the wait is set, not counted down.
        EXPECT_FLOAT_EQ(c.WaitTime(), k.arrived ? 1.0f : 0.0f);
        // Removes the wanderer at once, so that the next case runs with a single one.
        world.DestroyNow(c.GetEntity());
    }
}

// Measures one full wait by counting frames until WaitTime() has run down, then checks that the
// next frame starts a new wait.
TEST_F(ControllerTest, LaterStopsLastTheWaitCountedOnlyAtTheSpot) {
    // Two spots on one point: every pick is an arrival, so the waits show alone.
    platform::Transform& a = Spot({2.0f, 0.0f, 2.0f});
    platform::Transform& b = Spot({2.0f, 0.0f, 2.0f});
    Controller& c = Wanderer({2.0f, 0.0f, 2.0f}, {&a, &b});
    c.GetComponent<platform::NavMeshAgent>()->Warp({2.0f, 0.0f, 2.0f});
    Frames(1);  // first stop: the wait is set to 1
    EXPECT_FLOAT_EQ(c.WaitTime(), 1.0f);
    // 1 s at 64 frames a second, then one more frame at 0 or less picks again.
    int frames = 0;
    // 1/64 has an exact binary form, so 64 subtractions take 1.0 to exactly 0 and the count is 64.
    // Steps of 1/50 would gather rounding errors and could shift it by a frame. The cap of 100
    // ends the loop if the wait doesn't run down.
    while (c.WaitTime() > 0.0f && frames < 100) {
        world.Step(1.0 / 64);
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    world.Step(1.0 / 64);
    EXPECT_FLOAT_EQ(c.WaitTime(), 1.0f);
    EXPECT_TRUE(Idle(c));
}

// Each case lacks one of the three things a wanderer needs. Over 20 frames the log must hold
// exactly one error, the fixed text followed by the entity's name, so the check may not repeat its
// message frame by frame.
TEST_F(ControllerTest, WithoutSpotsAgentOrAnimatorItLogsOnceAndStandsStill) {
    struct Case {
        const char* what;
        bool spots, agent, animator;
    };
    for (const Case& k : {Case{"no spots", false, true, true}, Case{"no agent", true, false, true},
                          Case{"no animator", true, true, false}}) {
        SCOPED_TRACE(k.what);
        // Without this the second case would also find the first one's error, and the comparison
        // with a one-entry list would fail.
        log.Clear();
        std::vector<platform::Transform*> moveSpots;
        if (k.spots) moveSpots.push_back(&Spot({5.0f, 0.0f, 5.0f}));
        Controller& c = Wanderer({0.0f, 0.0f, 0.0f}, moveSpots, k.agent, k.animator);
        Frames(20);
        EXPECT_EQ(log.Texts(platform::LogLevel::Error),
                  (std::vector<std::string>{std::string(Controller::CANT_WANDER) + "Wanderer"}));
        EXPECT_LT(c.GetTransform().Position().Magnitude(), 0.01f);
        world.DestroyNow(c.GetEntity());
    }
}

// ---- Rotation, Kit_DestroyTimed, cursor, scaler ----

TEST_F(LevelTest, RotationTurnsAboutTheEntitysOwnAxes) {
    Entity& e = world.CreateEntity("Spinner");
    e.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // own y now along world z
    e.AddComponent<Rotation>().axisRotation = {0.0f, 45.0f, 0.0f};
    // Four steps of half a second make 2 seconds; at 45 degrees a second that is 90 degrees.
    world.Run(4, 0.5);  // 90 degrees about its own y
    // The starting rotation is the left factor, so the turn about y happens in the entity's own
    // frame. With the factors swapped, the product would describe a turn about the world's y axis.
    const platform::Quaternion expected = platform::Quaternion::Euler({90.0f, 0.0f, 0.0f}) *
                                          platform::Quaternion::Euler({0.0f, 90.0f, 0.0f});
    EXPECT_TRUE(e.GetTransform().Rotation() == expected);
    // A freshly added component has no rotation set, so it doesn't turn until content gives it
    // one.
    EXPECT_EQ(e.AddComponent<Rotation>().axisRotation, Vector3::Zero());
}

TEST_F(LevelTest, DestroyTimedRemovesItsEntityAfterItsDelay) {
    struct Case {
        float after;
        // 0.125 seconds are 8 frames of 1/64, so the entity is still found after the eighth step
        // and gone after the ninth. Zero and negative delays both remove it within the first step.
        int framesAlive;  // at 64 frames a second, counting the frame in which it starts
    };
    for (const Case& k : {Case{0.0f, 0}, Case{0.125f, 8}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(k.after);
        Entity& e = world.CreateEntity("Balloon");
        auto& timed = e.AddComponent<Kit_DestroyTimed>();
        EXPECT_FLOAT_EQ(timed.destroyAfter, 15.0f);
        timed.destroyAfter = k.after;
        int alive = 0;
        // The loop stops once the entity is gone; the limit of 20 steps bounds it if the removal
        // fails to happen.
        for (int i = 0; i < 20 && world.Find("Balloon") != nullptr; ++i) {
            world.Step(1.0 / 64);
            alive += world.Find("Balloon") != nullptr ? 1 : 0;
        }
        EXPECT_EQ(alive, k.framesAlive);
    }
}

TEST_F(LevelTest, ForceEnableCursorShowsAndUnlocksTheCursorWhenCreated) {
    platform::Display& display = world.GetService<platform::Display>();
    // Hidden and locked are the opposite of the expected result, so the checks can't pass on
    // default values.
    display.SetCursorVisible(false);
    display.SetCursorLockState(platform::CursorLockMode::Locked);
    // No frame is run afterwards: the cursor must change while the component is being added.
    world.CreateEntity("Cursor").AddComponent<ForceEnableCursor>();
    EXPECT_TRUE(display.CursorVisible());
    EXPECT_EQ(display.CursorLockState(), platform::CursorLockMode::None);
}

TEST_F(LevelTest, ParticleScalerKeepsItsScaleAtStartAndAppliesItNowhere) {
    Entity& e = world.CreateEntity("Explosion");
    e.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& scaler = e.AddComponent<ExplosionsParticleSystemScaler>();
    EXPECT_FLOAT_EQ(scaler.particlesScale, 1.0f);
    // Set before the first frame, because OldScale() takes the value the component finds when it
    // starts: 3, not the default 1.
    scaler.particlesScale = 3.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(scaler.OldScale(), 3.0f);
    // The entity keeps its own scale of 2; a scaler that applied its value would have changed it.
    EXPECT_EQ(e.GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
}

// ---- PinchZoom ----

class PinchZoomTest : public LevelTest {
  protected:
    // Puts the zoom component on the camera's own entity and returns the camera, whose view the
    // tests read afterwards.
    platform::Camera& Camera(bool orthographic) {
        Entity& e = world.CreateEntity("Camera");
        auto& camera = e.AddComponent<platform::Camera>();
        camera.orthographic = orthographic;
        e.AddComponent<PinchZoom>();
        return camera;
    }
    void Touch(platform::InputEventType type, int finger, const Vector2& position) {
        platform::InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = position;
        world.GetService<platform::InputSystem>().Post(e);
    }
    // `fingers` touches begin on a line 100 pixels apart; then the second
    // moves `spread` pixels away from the first.
    void Pinch(int fingers, float spread) {
        for (int f = 0; f < fingers; ++f)
            Touch(platform::InputEventType::TouchBegin, f,
                  {100.0f + 100.0f * static_cast<float>(f), 300.0f});
        // The touches need a frame of their own before the move, since the zoom follows the change
        // in finger distance from one frame to the next.
        Frames(1);
        // The distance goes from 100 to 100 + spread. With one finger, this moves a touch that
        // never began, which must not count as a second one.
        Touch(platform::InputEventType::TouchMove, 1, {200.0f + spread, 300.0f});
        Frames(1);
    }
};

TEST_F(PinchZoomTest, OnlyExactlyTwoTouchesZoom) {
    struct Case {
        int fingers;
        float fieldOfView;
    };
    // Spreading by 20 pixels: the field of view narrows by 20 x 0.5.
    for (const Case& k : {Case{1, 60.0f}, Case{2, 50.0f}, Case{3, 60.0f}}) {
        SCOPED_TRACE(k.fingers);
        platform::Camera& camera = Camera(false);
        Pinch(k.fingers, 20.0f);
        EXPECT_FLOAT_EQ(camera.fieldOfView, k.fieldOfView);
        // Touches belong to the world's input system, not to the camera. Left down, they would be
        // counted in the next case, so they end and two frames run before the camera is destroyed.
        for (int f = 0; f < k.fingers; ++f)
            Touch(platform::InputEventType::TouchEnd, f, {0.0f, 0.0f});
        Frames(2);
        world.DestroyNow(camera.GetEntity());
    }
}

TEST_F(PinchZoomTest, TheViewStaysWithinItsLimits) {
    struct Case {
        bool orthographic;
        float spread;  // pixels; negative pinches the fingers together
        float expected;
    };
    // The view changes by half the spread, from a start of 60 degrees or an orthographic size of
    // 5. The fingers start 100 pixels apart, so closing them adds less than 50 and can't reach the
    // upper limit from 60; that limit has its own test.
    const Case cases[] = {
        {false, 500.0f, 0.1f},     // 60 - 250 would be below 0.1 degrees
        {false, -99.0f, 109.5f},   // 60 + 49.5
        {false, -99.9f, 109.95f},  // still below 179.9
        {true, 500.0f, 0.1f},      // 5 - 250
        {true, -99.0f, 54.5f},     // no upper limit
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.orthographic << " " << k.spread);
        platform::Camera& camera = Camera(k.orthographic);
        Pinch(2, k.spread);
        // Finger positions such as 200 - 99.9 aren't exact in float, hence the small tolerance.
        EXPECT_NEAR(k.orthographic ? camera.orthographicSize : camera.fieldOfView, k.expected,
                    1e-4f);
        for (int f = 0; f < 2; ++f)
            Touch(platform::InputEventType::TouchEnd, f, {0.0f, 0.0f});
        Frames(2);
        world.DestroyNow(camera.GetEntity());
    }
}

TEST_F(PinchZoomTest, TheFieldOfViewNeverPassesItsUpperLimit) {
    platform::Camera& camera = Camera(false);
    camera.fieldOfView = 170.0f;
    // Fingers 900 pixels apart come together to 100: +400 degrees asked.
    Touch(platform::InputEventType::TouchBegin, 0, {100.0f, 300.0f});
    Touch(platform::InputEventType::TouchBegin, 1, {1000.0f, 300.0f});
    Frames(1);
    Touch(platform::InputEventType::TouchMove, 1, {200.0f, 300.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 179.9f);
}

TEST_F(PinchZoomTest, WithoutACameraItLogsOnceAndDoesNothing) {
    world.CreateEntity("Not a camera").AddComponent<PinchZoom>();
    // A real two-finger pinch, so the zoom has work to do and must cope without a camera; seven
    // frames in total may log the error just once.
    Pinch(2, 50.0f);
    Frames(5);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error),
              (std::vector<std::string>{std::string(PinchZoom::NO_CAMERA) + "Not a camera"}));
}

}  // namespace
}  // namespace level::test
