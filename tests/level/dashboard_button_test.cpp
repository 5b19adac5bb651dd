/*
 * Clicks dashboard buttons in a world of three tanks and checks which tanks respond. The fixture
 * creates the tanks and runs a frame; Click() then makes a short-lived button of a given type and
 * calls its handler directly, with no input events involved. Results are read from the tanks,
 * their guns, the main camera and the log. The tanks list fixes the index order that the
 * assertions rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/zarvik_ui_dashboard_button.h"
#include "platform/kits/tank_kit.h"
#include "tests/level/level_test_support.h"

namespace level::test {
namespace {

using platform::Entity;
using platform::GunController;
using platform::TankController;

// Three tanks: the player's, one the player may not control and one driven
// from outside; each with a gun and two kinds of ammunition.
class DashboardButtonTest : public LevelTest {
  protected:
    // Just the first tank is both open to the player and not driven from outside. The other two
    // each miss one condition, so a button that tested only one of them would reach a wrong tank.
    void SetUp() override {
        Entity& shell = world.CreateTemplate("Shell");
        const struct {
            const char* name;
            bool player, external;
        } kinds[] = {{"Player Tank", true, false},
                     {"Parked Tank", false, false},
                     {"Remote Tank", true, true}};
        for (const auto& t : kinds) {
            Entity& e = world.CreateEntity(t.name);
            TankController& tank = e.AddComponent<TankController>();
            tank.canBePlayerControlled = t.player;
            tank.externallyDriven = t.external;
            GunController& gun = e.AddComponent<GunController>();
            gun.shellTemplate = &shell;
            gun.ammunition = {"AP", "HE"};
            tanks.push_back(&tank);
        }
        // Lets the tanks and guns start before the first click.
        Frames(1);
    }
    // Makes a new button for each click, so nothing carries over from one to the next. The button
    // must find all three tanks, whichever of them it then acts on.
    void Click(ButtonType type) {
        auto& button = world.CreateEntity("Button").AddComponent<Zarvik_UIDashboardButton>();
        button._buttonType = type;
        button.OnClicked();
        EXPECT_EQ(button.TankControllers().size(), 3u);
        world.DestroyNow(button.GetEntity());
    }
    // Shot counts in the order of the tanks list: player's, parked, remote.
    std::vector<int> Shots() const {
        std::vector<int> shots;
        for (const TankController* tank : tanks)
            shots.push_back(tank->Gun()->ShotsFired());
        return shots;
    }

    std::vector<TankController*> tanks;
};

TEST_F(DashboardButtonTest, HeadlightsReachEveryTankTheOthersOnlyThePlayersOwn) {
    Click(ButtonType::Headlights);
    for (const TankController* tank : tanks)
        EXPECT_TRUE(tank->HeadlightsOn()) << tank->GetEntity().Name();
    // The same button type works as a switch, so the second click turns the lights off again.
    Click(ButtonType::Headlights);
    for (const TankController* tank : tanks)
        EXPECT_FALSE(tank->HeadlightsOn()) << tank->GetEntity().Name();

    // No frame passes between the two clicks, and both must still fire: the player's tank counts 2
    // shots.
    Click(ButtonType::Fire);
    Click(ButtonType::Fire);
    EXPECT_EQ(Shots(), (std::vector<int>{2, 0, 0}));

    // One click moves from the first kind, AP, to the second, HE.
    Click(ButtonType::ChangeAmmunation);
    EXPECT_EQ(tanks[0]->Gun()->CurrentAmmunition(), "HE");
    EXPECT_EQ(tanks[1]->Gun()->CurrentAmmunition(), "AP");
    EXPECT_EQ(tanks[2]->Gun()->CurrentAmmunition(), "AP");

    Click(ButtonType::Start);
    EXPECT_TRUE(tanks[0]->EngineRunning());
    EXPECT_FALSE(tanks[1]->EngineRunning());
    EXPECT_FALSE(tanks[2]->EngineRunning());
    // Started directly, not through a button. If the next click reached this tank it would stop
    // the engine, so a running engine afterwards proves that the tank was left alone.
    tanks[1]->StartEngine();
    Click(ButtonType::Start);  // a running engine is switched off
    EXPECT_FALSE(tanks[0]->EngineRunning());
    EXPECT_TRUE(tanks[1]->EngineRunning());
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(DashboardButtonTest, TheValuesAndNamesOfTheButtonTypes) {
    const std::pair<ButtonType, const char*> expected[] = {
        {ButtonType::Fire, "Fire"},
        {ButtonType::Start, "Start"},
        {ButtonType::Headlights, "Headlights"},
        {ButtonType::ChangeCamera, "ChangeCamera"},
        {ButtonType::ChangeAmmunation, "ChangeAmmunation"}};
    // Pins number and name together: the array index is the expected value, so Fire is 0 and
    // ChangeAmmunation is 4. Reordering or respelling an entry fails here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(static_cast<int>(expected[i].first), i);
        EXPECT_EQ(platform::EnumToName(expected[i].first), expected[i].second);
    }
}

TEST_F(DashboardButtonTest, ATankWithoutAGunIsSkippedWithAWarningAndTheRestOfTheClickActs) {
    Entity& e = world.CreateEntity("Gunless Tank");
    // Inserted at the front, which shifts the others by one: the player's tank is now tanks[1].
    tanks.insert(tanks.begin(), &e.AddComponent<TankController>());
    // The type is left at its default, and the shot expected below shows that this default is
    // Fire.
    auto& button = world.CreateEntity("Fire Button").AddComponent<Zarvik_UIDashboardButton>();
    button.OnClicked();
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning),
              (std::vector<std::string>{std::string(Zarvik_UIDashboardButton::NO_GUN_CONTROLLER) +
                                        "Gunless Tank"}));
    EXPECT_EQ(tanks[1]->Gun()->ShotsFired(), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(DashboardButtonTest, ChangeCameraTellsTheRigOrWarnsWithoutOne) {
    auto& button = world.CreateEntity("Camera Button").AddComponent<Zarvik_UIDashboardButton>();
    button._buttonType = ButtonType::ChangeCamera;
    // With no rig in the world the click may only warn. The same button is used again below, so a
    // failed search must not stop it from finding a rig that is added later.
    button.OnClicked();
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning),
              (std::vector<std::string>{Zarvik_UIDashboardButton::NO_CAMERA_RIG}));

    Entity& rigEntity = world.CreateEntity("Rig");
    auto& rig = rigEntity.AddComponent<platform::CameraRig>();
    for (const char* name : {"Chase Camera", "Turret Camera"}) {
        Entity& c = world.CreateEntity(name);
        c.SetTag("MainCamera");
        rig.cameras.emplace_back(&c.AddComponent<platform::Camera>());
    }
    // The rig gets a frame to start, after which its first camera is the main one although both
    // carry the tag.
    Frames(1);
    EXPECT_EQ(platform::Camera::Main(world)->GetEntity().Name(), "Chase Camera");
    button.OnClicked();
    EXPECT_EQ(platform::Camera::Main(world)->GetEntity().Name(), "Turret Camera");
    // Still the one warning from before the rig existed; the successful click added none.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace level::test
