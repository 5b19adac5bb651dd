/*
 * Exercises tanks, guns, shells and a camera rig in a World that is stepped by hand. Keys are
 * posted to the InputSystem and act when frames run; the tests then compare transforms, recorded
 * effects, counters and log texts with values worked out from speed and time. Components are given
 * their settings and links first, since their start-up work happens in the first frame. Firing and
 * changing ammunition or camera are direct calls that take effect without a frame.
 */
#include "platform/kits/tank_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/counters.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/effects_recorder.h"

namespace platform {
namespace {

class TankKitTest : public ::testing::Test {
  protected:
    // A power of two is exact in binary, so 16 frames add up to exactly a quarter of a second and
    // 64 to one second.
    static constexpr double FRAME = 1.0 / 64;

    TankController& Tank(const std::string& name) {
        Entity& e = world.CreateEntity(name);
        e.AddComponent<BoxCollider>().size = {2.0f, 1.0f, 3.0f};
        e.AddComponent<RigidBody>();
        return e.AddComponent<TankController>();
    }
    // A key counts as held from its down event until its up event, so one post drives many frames.
    void Key(KeyCode key, bool down) {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = key;
        world.GetService<InputSystem>().Post(e);
    }
    void Frames(int count) { world.Run(count, FRAME); }

    CaptureLogSink log;
    World world;
};

TEST_F(TankKitTest, ARunningEngineLetsTheAxesDriveOnlyThePlayersTank) {
    TankController& player = Tank("Player Tank");
    TankController& parked = Tank("Parked Tank");
    parked.canBePlayerControlled = false;
    TankController& remote = Tank("Remote Tank");
    remote.externallyDriven = true;
    // The first frame lets the controllers start, after which the player's body is kinematic: the
    // tank is moved by its controller and not by forces.
    Frames(1);
    EXPECT_TRUE(player.GetComponent<RigidBody>()->IsKinematic());

    Key(KeyCode::W, true);
    Frames(16);
    EXPECT_EQ(player.GetTransform().Position(), Vector3::Zero()) << "the engine is off";

    // All three engines run, so the two flags set above are what keeps the other tanks still.
    for (TankController* tank : {&player, &parked, &remote})
        tank->StartEngine();
    Frames(16);  // a quarter of a second at 4 units per second
    EXPECT_NEAR(player.GetTransform().Position().z, 1.0f, 1e-5f);
    EXPECT_EQ(parked.GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(remote.GetTransform().Position(), Vector3::Zero());

    // Turning right by 60 degrees a second, then on along the new forward axis.
    Key(KeyCode::W, false);
    Key(KeyCode::D, true);
    Frames(64);
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 60.0f, 1e-3f);
    Key(KeyCode::D, false);
    Key(KeyCode::W, true);
    // Another unit of travel at 60 degrees adds sin 60 = 0.866 to x and cos 60 = 0.5 to z, which
    // was already 1.
    Frames(16);
    const Vector3 p = player.GetTransform().Position();
    EXPECT_NEAR(p.x, 0.8660254f, 1e-4f);
    EXPECT_NEAR(p.z, 1.5f, 1e-4f);
    EXPECT_TRUE(log.Contains(std::string(TankController::ENGINE_STARTED) + "Player Tank"));
}

TEST_F(TankKitTest, HeadlightsAreALightThatFollowsTheFlag) {
    TankController& tank = Tank("Tank");
    Entity& lamp = world.CreateEntity("Headlights");
    lamp.GetTransform().SetParent(&tank.GetTransform());
    tank.headlights = &lamp.AddComponent<Light>();
    Frames(1);  // off at start
    EffectsRecorder& effects = world.GetService<EffectsRecorder>();
    EXPECT_FALSE(tank.headlights->IsOn());

    // The setter switches the light at once, unlike the plain write to the flag below.
    tank.SetHeadlightsOn(true);
    EXPECT_TRUE(tank.headlights->IsOn());
    tank.headlightsOn = false;  // a plain write is followed at the tank's next step
    Frames(1);
    EXPECT_FALSE(tank.headlights->IsOn());
    const std::vector<EffectEvent> switches = effects.EventsOf(EffectKind::LightOn);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().objectName, "Headlights");
    // One switch-off comes from the first frame and one from the cleared flag. The bound is a
    // minimum, so further ones do no harm.
    EXPECT_GE(effects.Count(EffectKind::LightOff), 2u);
}

TEST_F(TankKitTest, FireCopiesTheShellAtTheMuzzleWithTheCurrentAmmunition) {
    // Counters are global, so shots from earlier tests would spoil the exact count at the end.
    Counters::Reset();
    TankController& tank = Tank("Tank");
    Entity& muzzle = world.CreateEntity("Muzzle");
    muzzle.GetTransform().SetParent(&tank.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0.0f, 1.0f, 2.0f});
    // Turning by 90 degrees about y takes forward from +z to +x, so the muzzle's local (0, 1, 2)
    // becomes (2, 1, 0) in the world.
    tank.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Entity& shell = world.CreateTemplate("Bullet Shell");
    GunController& gun = tank.GetEntity().AddComponent<GunController>();
    gun.shellTemplate = &shell;
    gun.muzzle = &muzzle.GetTransform();
    gun.ammunition = {"AP", "HE", "Smoke"};
    gun.shellSpeed = 8.0f;
    gun.shellLifetime = 0.5f;
    // The gun was added after the tank's controller and is still found.
    EXPECT_EQ(tank.Gun(), &gun);

    // Moves from index 0 to 1, so the shell must carry "HE" and not the first entry.
    gun.ChangeAmmunition();
    gun.Fire();
    // The template is not among the results, just the copy that was fired.
    std::vector<TankShell*> shells = world.FindAll<TankShell>();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]->ammunition, "HE");
    EXPECT_TRUE(shells[0]->GetTransform().Position() == (Vector3{2.0f, 1.0f, 0.0f}));
    // At 8 units per second the shell covers 2 units, from x = 2 to x = 4.
    Frames(16);  // a quarter of a second along the muzzle's forward axis (+x)
    EXPECT_NEAR(shells[0]->GetTransform().Position().x, 4.0f, 1e-4f);
    // This makes 48 frames or 0.75 s, past the lifetime of 0.5 s. The pointers in shells are dead
    // from here on, so the world is searched again.
    Frames(32);
    EXPECT_TRUE(world.FindAll<TankShell>().empty()) << "gone after its lifetime";
    EXPECT_EQ(gun.ShotsFired(), 1);
    EXPECT_EQ(Counters::Get(GunController::SHELLS_FIRED_COUNTER), 1);
}

TEST_F(TankKitTest, AmmunitionCyclesAndWraps) {
    GunController& gun = world.CreateEntity("Gun").AddComponent<GunController>();
    EXPECT_EQ(gun.CurrentAmmunition(), "");
    // With an empty list the index has to stay at 0; wrapping by the list's size would divide by
    // zero.
    gun.ChangeAmmunition();  // nothing to change to
    EXPECT_EQ(gun.currentAmmunition, 0);
    gun.ammunition = {"AP", "HE"};
    std::vector<std::string> seen;
    // From index 0 the steps go to 1, back to 0 and to 1 again.
    for (int i = 0; i < 3; ++i) {
        gun.ChangeAmmunition();
        seen.push_back(gun.CurrentAmmunition());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"HE", "AP", "HE"}));
}

// The error ends with the entity's name, and a failed shot is not counted.
TEST_F(TankKitTest, FireWithoutAShellTemplateIsAnError) {
    GunController& gun = world.CreateEntity("Gun").AddComponent<GunController>();
    gun.Fire();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{std::string(GunController::NO_SHELL_TEMPLATE) + "Gun"}));
    EXPECT_EQ(gun.ShotsFired(), 0);
}

TEST_F(TankKitTest, TheCameraRigEnablesOneCameraAndCyclesPastMissingOnes) {
    CameraRig& rig = world.CreateEntity("Rig").AddComponent<CameraRig>();
    std::vector<Camera*> cameras;
    for (const char* name : {"Chase", "Gunner", "Overview"}) {
        Entity& e = world.CreateEntity(name);
        // All three carry the main-camera tag, so which one Camera::Main() returns depends on
        // which is enabled.
        e.SetTag(std::string(Camera::MAIN_CAMERA_TAG));
        cameras.push_back(&e.AddComponent<Camera>());
        rig.cameras.emplace_back(cameras.back());
    }
    // Starting the rig leaves the first camera enabled and turns the others off.
    Frames(1);
    EXPECT_EQ(Camera::Main(world), cameras[0]);
    EXPECT_FALSE(cameras[1]->Enabled());
    // The rig still has three entries, the middle one now without a camera. Changing has to skip
    // it: from 0 to 2, round to 0, then to 2 again. The local pointer cameras[1] must not be used
    // after this.
    world.DestroyNow(cameras[1]->GetEntity());
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        rig.ChangeCamera();
        seen.push_back(Camera::Main(world)->GetEntity().Name());
        EXPECT_EQ(rig.CurrentCamera(), Camera::Main(world));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Overview", "Chase", "Overview"}));
}

}  // namespace
}  // namespace platform
