/*
 * Checks the simple turret, which is told where to aim instead of finding targets, together with
 * two components that drive it. The base fixture builds a turret with a body and one cannon,
 * advances the world in frames of 0.02 seconds and posts input for the coming frame. The example
 * controller is tested for its resting start, its hints, firing on the space key and a click that
 * hits nothing. The mouse-controlled target is tested for how mouse motion swings a ball around a
 * pivot while the turret is forced to follow it.
 */
#include "turret/simple_turret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/gizmo_recorder.h"
#include "platform/render/gui_recorder.h"
#include "tests/turret/turret_test_support.h"
#include "turret/mouse_controlled_target.h"
#include "turret/simple_turret_example_controller.h"

namespace turret::testing {
namespace {

using platform::InputEventType;
using platform::Quaternion;

class SimpleTurretTest : public ::testing::Test {
  protected:
    static constexpr double DT = 0.02;
    World world;
    CaptureLogSink log;
    SimpleTurret* turret = nullptr;
    BodyController* body = nullptr;
    CannonController* cannon = nullptr;

    // A turret at the origin, its base, and one cannon on the base.
    void Build(float speed = 60.0f) {
        // Hooks are held back until the references are set. Otherwise the turret would start
        // without its body controller and log an error, as the test with the bare turret shows.
        world.BeginDeferHooks();
        Entity& root = world.CreateEntity("Simple");
        Entity& base = world.CreateEntity("Base");
        base.GetTransform().SetParent(&root.GetTransform());
        Entity& gun = world.CreateEntity("Gun");
        gun.GetTransform().SetParent(&base.GetTransform());
        turret = &root.AddComponent<SimpleTurret>();
        body = &base.AddComponent<BodyController>();
        cannon = &gun.AddComponent<CannonController>();
        turret->bodyController = body;
        turret->cannonControllers = {cannon};
        turret->bodyTargetingVelocity = speed;
        turret->cannonTargetingVelocity = speed;
        world.EndDeferHooks();
    }
    void Step(int frames = 1) { world.Run(frames, DT); }
    void Post(InputEventType type, platform::KeyCode key = platform::KeyCode::None, int button = 0,
              std::optional<platform::Vector2> position = {}) {
        platform::InputEvent e;
        // The event is stamped with the next frame, the one the following Step runs, so Post has
        // to come before the Step that should see it.
        e.frame = static_cast<std::int64_t>(world.GetTime().FrameCount()) + 1;
        e.type = type;
        e.key = key;
        e.button = button;
        e.position = position;
        world.GetService<platform::InputSystem>().Post(e);
    }
    // The angle is local to the turret's root, so turning the whole turret does not change it.
    float Yaw() const { return body->GetTransform().LocalEulerAngles().y; }
};

TEST_F(SimpleTurretTest, DefaultsAndTheTurretItAnswers) {
    Build();
    EXPECT_FLOAT_EQ(SimpleTurret().cannonMinHAngle, 90.0f);
    EXPECT_FLOAT_EQ(SimpleTurret().cannonMaxVAngle, 180.0f);
    EXPECT_EQ(body->TurretActor(), turret);
    EXPECT_EQ(cannon->TurretActor(), turret);
    // Its controllers are never switched off by it.
    EXPECT_TRUE(body->Enabled());
    EXPECT_FALSE(turret->AutoDisableControllers());

    struct Case {
        bool enabled;
        bool forced;
        bool idle;
    };
    // Covers the four combinations: the turret is idle only when it is switched off and no forced
    // shot is set.
    for (const Case c : {Case{true, false, false}, Case{false, false, true},
                         Case{false, true, false}, Case{true, true, false}}) {
        turret->SetEnabled(c.enabled);
        turret->SetShootIgnoringAllConstraints(c.forced);
        EXPECT_EQ(turret->IsIdle(), c.idle) << c.enabled << c.forced;
    }
    turret->SetTargetPosition({1.0f, 2.0f, 3.0f});
    // The two points are stored separately. The forced one is returned while its flag is on, and
    // clearing the flag brings back the normal one untouched.
    turret->SetShootingPointIgnoringAllConstraints({7.0f, 8.0f, 9.0f}, true);
    EXPECT_EQ(turret->GetTargetPosition(), Vector3(7.0f, 8.0f, 9.0f));
    turret->SetShootIgnoringAllConstraints(false);
    EXPECT_EQ(turret->GetTargetPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(SimpleTurretTest, SwitchedOffItsPartsRestAndSwitchedOnTheyTurnAgain) {
    Build();
    // A target on +x is a quarter turn from +z, hence a yaw of 90, reached within one step at this
    // speed.
    turret->SetTargetPosition({5.0f, 0.0f, 0.0f});
    Step();
    ASSERT_NEAR(Yaw(), 90.0f, 0.05f);
    turret->SetEnabled(false);
    // 100 frames are two seconds, enough to come fully to rest; the next check compares the
    // rotation exactly, not within a tolerance.
    Step(100);
    EXPECT_EQ(body->GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_TRUE(body->Enabled());
    turret->SetEnabled(true);
    Step();
    // The target position survived the pause, so switching on is enough to aim again.
    EXPECT_NEAR(Yaw(), 90.0f, 0.05f);
}

TEST_F(SimpleTurretTest, ForcedAimFollowsThePointPastTheLimits) {
    Build();
    turret->SetEnabled(false);
    // The point is straight behind the turret and the turret is switched off, yet the forced aim
    // turns the base fully round to it.
    turret->SetShootingPointIgnoringAllConstraints({0.0f, 0.0f, -5.0f}, true);
    Step();
    EXPECT_NEAR(Yaw(), 180.0f, 0.05f);
    EXPECT_TRUE(body->IsPointingTarget());
}

TEST_F(SimpleTurretTest, CannonsPositionCountsEmptySlotsAndFallsBackToItsOwnPosition) {
    Build();
    cannon->GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    turret->cannonControllers.push_back(nullptr);
    // The empty slot adds nothing to the sum but counts in the divisor: (4, 2, 0) / 2 = (2, 1, 0).
    EXPECT_EQ(turret->GetCannonsPosition(), Vector3(2.0f, 1.0f, 0.0f));
    turret->cannonControllers.clear();
    turret->GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(turret->GetCannonsPosition(), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(SimpleTurretTest, WithoutABodyControllerItSaysSoAtCreation) {
    Entity& e = world.CreateEntity("Bare");
    // Hooks are not deferred here, so the message appears during AddComponent, before any step.
    // The step at the end shows that the turret also runs without its controller.
    e.AddComponent<SimpleTurret>();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{std::string(SimpleTurret::NO_BODY_CONTROLLER) + "Bare"}));
    Step();
}

class ExampleControllerTest : public SimpleTurretTest {
  protected:
    SimpleTurretExampleController* controller = nullptr;
    FakeWeapon* weapon = nullptr;

    void BuildExample() {
        Build();
        Entity& cam = world.CreateEntity("Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
        cam.AddComponent<platform::Camera>();
        Entity& e = world.CreateEntity("Example");
        weapon = &e.AddComponent<FakeWeapon>();
        // The weapon already exists; only the controller's hooks wait, so that it starts with both
        // references in place.
        world.BeginDeferHooks();
        controller = &e.AddComponent<SimpleTurretExampleController>();
        controller->simpleTurret = turret;
        controller->weapon = weapon;
        world.EndDeferHooks();
    }
};

TEST_F(ExampleControllerTest, StartingRestsTheTurretAndReadiesTheWeapon) {
    BuildExample();
    Step();
    // The controller switches the turret off when it starts, so the turret rests until something
    // is clicked.
    EXPECT_FALSE(turret->Enabled());
    EXPECT_TRUE(turret->IsIdle());
    EXPECT_EQ(weapon->initializations, 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ExampleControllerTest, ShowsItsTwoHintsInAutomaticLayout) {
    BuildExample();
    Step();
    std::vector<std::string> texts;
    for (const auto& c : world.GetService<platform::GuiRecorder>().Commands()) {
        EXPECT_TRUE(c.automaticLayout);
        texts.push_back(c.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Click over sphere to aim to it",
                                               "Press space to shoot."}));
}

TEST_F(ExampleControllerTest, SpaceFiresAlongTheFirstCannonWithoutTarget) {
    BuildExample();
    // The resting controllers hold the base and cannon; the turret itself turns.
    turret->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The first step lets the controller start and ready the weapon before the key arrives.
    Step();
    Post(InputEventType::KeyDown, platform::KeyCode::Space);
    Step();
    ASSERT_EQ(weapon->shots.size(), 1U);
    EXPECT_FALSE(weapon->shots[0].target);
    EXPECT_FALSE(weapon->shots[0].atPoint);
    // A yaw of 90 degrees turns the cannon's forward axis from +z to +x.
    EXPECT_NEAR(weapon->shots[0].direction.x, 1.0f, 1e-5f);
    EXPECT_EQ(weapon->shots[0].offset, Vector3::Zero());
    Step();  // held, not pressed again
    EXPECT_EQ(weapon->shots.size(), 1U);
}

TEST_F(ExampleControllerTest, AClickThatHitsNothingChangesNothing) {
    BuildExample();
    Step();
    // The pointer is moved first to give the click a screen position. No colliders were built, so
    // the ray finds nothing.
    Post(InputEventType::MouseMove, platform::KeyCode::None, 0, platform::Vector2{5.0f, 5.0f});
    Post(InputEventType::MouseButtonDown, platform::KeyCode::None, 0);
    Step();
    EXPECT_FALSE(turret->Enabled());
    // The zero vector also stands for "nothing clicked yet", which is why no sphere is drawn for
    // it.
    EXPECT_EQ(controller->LastClickedPoint(), Vector3::Zero());
    EXPECT_EQ(turret->TargetPosition(), Vector3::Zero());
    // No sphere for the zero point.
    auto& gizmos = world.GetService<platform::GizmoRecorder>();
    // The drawing pass is run by hand. Other components may draw as well, so the commands are told
    // apart by their source.
    gizmos.DrawPass();
    for (const auto& g : gizmos.Commands())
        EXPECT_NE(g.source, controller->Id());
}

// Here the ball, and not the turret, is what the input moves; the turret is only made to aim at
// it.
class MouseTargetTest : public SimpleTurretTest {
  protected:
    MouseControlledTarget* mouse = nullptr;
    FakeWeapon* weapon = nullptr;
    platform::Transform* target = nullptr;
    platform::Transform* muzzle = nullptr;

    void BuildMouse() {
        Build();
        Entity& ball = world.CreateEntity("Ball");
        ball.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        target = &ball.GetTransform();
        Entity& tip = world.CreateEntity("Tip");
        // The muzzle faces -x while the cannon faces +z, so a shot's direction tells which of the
        // two was used.
        tip.GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        muzzle = &tip.GetTransform();
        Entity& e = world.CreateEntity("Mouse");
        weapon = &e.AddComponent<FakeWeapon>();
        world.BeginDeferHooks();
        mouse = &e.AddComponent<MouseControlledTarget>();
        mouse->rotationPivot = turret->GetTransform();
        mouse->rotateTarget = *target;
        mouse->targetTurret = turret;
        mouse->weapon = weapon;
        mouse->shootPoint = *muzzle;
        mouse->mouseSensivity = 500.0f;  // 10 degrees per frame of 0.02
        world.EndDeferHooks();
    }
    // Takes an absolute pointer position. The motion is the difference from the position seen on
    // the step before, or from (0, 0) on the first step.
    void MoveMouse(float x, float y) {
        Post(InputEventType::MouseMove, platform::KeyCode::None, 0, platform::Vector2{x, y});
    }
};

TEST_F(MouseTargetTest, TheFirstStepMeasuresTheMotionFromZero) {
    BuildMouse();
    EXPECT_EQ(weapon->initializations, 1);
    MoveMouse(100.0f, 0.0f);  // a purely horizontal motion from the origin
    Step();
    // d = (0 - 100, 0) normalised = (-1, 0): -10 degrees about (0, -1, 0), a
    // turn to the right seen from above, about the pivot.
    const Vector3 p = target->Position();
    // The factor 0.017453292 turns degrees into radians. A 10 degree turn at a distance of 5 gives
    // x = 5 sin 10 = 0.868 and z = 5 cos 10 = 4.924.
    EXPECT_NEAR(p.x, 5.0f * std::sin(10.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 5.0f * std::cos(10.0f * 0.017453292f), 1e-4f);
    Step();  // the mouse did not move again
    // No new motion means no turn, so the ball doesn't keep drifting in the last direction.
    EXPECT_NEAR(target->Position().x, p.x, 1e-6f);
}

TEST_F(MouseTargetTest, VerticalMotionTurnsAboutTheDepthAxisAndOnlyTheDirectionCounts) {
    BuildMouse();
    MoveMouse(0.0f, 300.0f);
    Step();
    // d = (0, -1): -10 degrees about (0, 0, 1).
    const Vector3 after = target->Position();
    EXPECT_NEAR(after.z, 5.0f, 1e-4f);
    EXPECT_NEAR(after.x, 0.0f, 1e-4f);
    EXPECT_NEAR(after.y, 0.0f, 1e-4f);  // on the axis: a turn about z leaves it
    // The ball is moved off the z axis so that the same turn becomes visible: from (0, 5, 0), -10
    // degrees about z gives x = 0.868.
    target->SetPosition({0.0f, 5.0f, 0.0f});
    MoveMouse(0.0f, 301.0f);  // one pixel up gives the same turn as three hundred
    Step();
    EXPECT_NEAR(target->Position().x, 5.0f * std::sin(10.0f * 0.017453292f), 1e-4f);
}

TEST_F(MouseTargetTest, TheTurretIsForcedOntoTheTargetAndAClickFiresAlongTheMuzzle) {
    BuildMouse();
    // One step without mouse motion is enough to force the aim, so the turret follows the ball
    // even when it is not being moved.
    Step();
    EXPECT_TRUE(turret->ShootIgnoringAllConstraints());
    EXPECT_EQ(turret->PointToShootIgnoringAllConstraints(), target->Position());
    EXPECT_FALSE(turret->IsIdle());
    Post(InputEventType::MouseButtonDown);
    Step();
    ASSERT_EQ(weapon->shots.size(), 1U);
    EXPECT_FALSE(weapon->shots[0].target);
    // The direction is the muzzle's -x and not the way from the turret to the ball, which lies on
    // +z.
    EXPECT_NEAR(weapon->shots[0].direction.x, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace turret::testing
