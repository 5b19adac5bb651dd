/*
 * Checks what a turret builds for itself when it is created and what it reports while doing so.
 * The tests look at the areas and weapon copies added below the turret, the recoil components
 * placed on anchors, the wiring of the controllers and the state it starts in. Others compare the
 * logged messages for incomplete, valid and nonsensical settings, and show that set-up carries on
 * after an error. The last one checks the type registry and the default values written out as
 * JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/reflection.h"
#include "tests/turret/turret_test_support.h"
#include "turret/recoil_controller.h"
#include "turret/register_turret_types.h"

namespace turret::testing {
namespace {

class SetupTest : public TurretFixture {};

// Keeps the order of the children, which the area test compares along with the names.
std::vector<std::string> ChildNames(const platform::Transform& t) {
    std::vector<std::string> names;
    for (const platform::Transform* child : t.Children())
        names.push_back(child->GetEntity().Name());
    return names;
}

TEST_F(SetupTest, WellFormedTurretLogsNothingAndStartsIdle) {
    Rig rig = Build({.cannons = 2});
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(rig.State(), StateID::Idle);
    // The state machine exists with its full set of states as soon as the turret is built; no step
    // is needed first.
    EXPECT_EQ(rig.turret->GetMachineState()->States().size(), 5U);
    EXPECT_EQ(rig.turret->myTransform, &rig.turret->GetTransform());
    // Controllers are handed the turret and stay off until the attack.
    EXPECT_FALSE(rig.body->Enabled());
    EXPECT_EQ(rig.body->Actor(), Ref<ITurret>(*rig.turret));
    for (FakeCannon* c : rig.cannons)
        EXPECT_FALSE(c->Enabled());
}

TEST_F(SetupTest, AreasAreChildrenOnIgnoreRaycastInOrder) {
    // Weapons are left out because their copies also become children of the turret and would
    // appear in the list of names.
    Rig plain = Build({.weapons = false});
    EXPECT_EQ(ChildNames(plain.turret->GetTransform()),
              (std::vector<std::string>{"Base", "AttackArea"}));
    Rig both = Build({.weapons = false}, [](SuperTurret& t) { t.hasTargetingArea = true; });
    EXPECT_EQ(ChildNames(both.turret->GetTransform()),
              (std::vector<std::string>{"Base", "AttackArea", "TargetingArea"}));
    Area& area = *both.turret->targetingArea;
    EXPECT_EQ(area.GetEntity().Layer(), platform::Layers::IGNORE_RAYCAST);
    EXPECT_EQ(area.GetTransform().LocalPosition(), Vector3{});
    // Without hasTargetingArea the reference stays empty, so code that uses the targeting area
    // must check it first.
    EXPECT_FALSE(plain.turret->targetingArea);
}

TEST_F(SetupTest, WeaponCopiesAreNamedAfterTheirCannonAndInitialisedAtTheOrigin) {
    Rig rig = Build({.cannons = 2}, [](SuperTurret& t) {
        // The turret stands away from the world's origin, so the zero local position checked below
        // can only mean the turret's own origin.
        t.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    });
    for (std::size_t i = 0; i < 2; ++i) {
        FakeWeapon* weapon = rig.Weapon(i);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->Name(), "Weapon Cannon" + std::to_string(i));
        EXPECT_EQ(weapon->GetTransform().Parent(), &rig.turret->GetTransform());
        EXPECT_EQ(weapon->GetTransform().LocalPosition(), Vector3{});
        EXPECT_EQ(weapon->shootPoint, rig.muzzles[i]);
        // Exactly one initialisation per copy; a second would go unnoticed in the other checks.
        EXPECT_EQ(weapon->initializations, 1);
        EXPECT_TRUE(weapon->WeaponReady());
    }
    // Each cannon gets a copy of its own, so the ready state and shots of one weapon don't affect
    // the other.
    EXPECT_NE(rig.Weapon(0), rig.Weapon(1));
}

TEST_F(SetupTest, RecoilComponentsOnlyWhereRecoilAnAnchorAndAControllerMeet) {
    Rig rig = Build({.cannons = 3}, [](SuperTurret& t) {
        // The three cannons share the same settings and differ only in anchor and flag: the first
        // has both, the second lacks the anchor and the third has the flag off.
        for (CannonInfo& c : t.cannons) {
            c.recoil = true;
            c.maxDistance = 0.3f;
            c.backwardsSpeed = 20.0f;
            c.forwardSpeed = 4.0f;
        }
        t.cannons[0].recoilAnchor = t.cannons[0].shootPoint;  // recoils
        // cannon 1: recoil without anchor
        t.cannons[2].recoilAnchor = t.cannons[2].shootPoint;
        t.cannons[2].recoil = false;
    });
    const auto& c = rig.turret->cannons;
    ASSERT_TRUE(c[0].GetRecoilController());
    RecoilController& recoil = *c[0].GetRecoilController();
    // The component sits on the anchor's entity, which here is the muzzle, not on the cannon or
    // the turret.
    EXPECT_EQ(&recoil.GetEntity(), &rig.muzzles[0]->GetEntity());
    EXPECT_FLOAT_EQ(recoil.maxDistance, 0.3f);
    EXPECT_FLOAT_EQ(recoil.backwardVelocity, 20.0f);
    EXPECT_FLOAT_EQ(recoil.forwardVelocity, 4.0f);
    EXPECT_EQ(recoil.Turret(), Ref<ITurret>(*rig.turret));
    EXPECT_FALSE(recoil.Enabled());
    EXPECT_FALSE(c[1].GetRecoilController());
    EXPECT_FALSE(c[2].GetRecoilController());
    // This looks at the entity itself as well, so a component that was added but not handed to the
    // cannon would still be found.
    EXPECT_EQ(rig.muzzles[2]->GetEntity().GetComponent<RecoilController>(), nullptr);
}

TEST_F(SetupTest, SetupMessagesAreLoggedInOrderAndSetupGoesOn) {
    Rig rig = Build({.cannons = 0, .body = false}, [](SuperTurret& t) {
        t.bodyTargetingVelocity = 0.0f;
        t.cannonTargetingVelocity = 0.0f;
    });
    // The texts and their order are compared exactly, spelling included, so rewording a message in
    // the turret means changing it here too.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Cannon Controllers must have assigned one cannon at least",
                            "Body Controller can not be null in TurretActor",
                            "Set a value diferent to 0 to Body Targeting Velocity",
                            "Set a value diferent to 0 to Cannon Targeting Velocity",
                        }));
    // Four errors do not stop the set-up: the area and the state machine are still made.
    EXPECT_TRUE(rig.turret->attackArea);
    ASSERT_NE(rig.turret->GetMachineState(), nullptr);
    EXPECT_EQ(rig.State(), StateID::Idle);
}

TEST_F(SetupTest, WeaponOnACannonWithoutControllerIsCopiedButCanNotFire) {
    Rig rig = Build({.cannons = 1}, [](SuperTurret& t) {
        // This cannon has neither controller nor shoot point. Recoil and an anchor are set on
        // purpose, so that the missing controller is the one reason it gets no recoil component.
        CannonInfo bare;
        bare.weaponPrefab = t.cannons[0].weaponPrefab;
        bare.recoil = true;
        bare.recoilAnchor = t.GetTransform();
        t.cannons.push_back(bare);
    });
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "Cannon 1 has a weapon template but no Cannon Controller: it can not fire"}));
    ASSERT_NE(rig.Weapon(1), nullptr);
    // With no controller to take a name from, the copy is named after the cannon's index, in lower
    // case, where the others read like "Weapon Cannon0".
    EXPECT_EQ(rig.Weapon(1)->Name(), "Weapon cannon 1");
    EXPECT_FALSE(rig.turret->cannons[1].GetRecoilController());
}

// What the game's log carries for valid set-ups: only the set-up messages, and
// nothing for a zero radius or empty target tags (advice for those is
// `runner check`'s), also while the turret runs and meets an enemy.
TEST_F(SetupTest, ValidSetupsLogOnlyTheirSetupMessages) {
    {
        // Every designer value at its default: no cannons, no body controller.
        world.CreateEntity("Default Turret").AddComponent<SuperTurret>();
        Step(10);
        EXPECT_EQ(
            log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Cannon Controllers must have assigned one cannon at least",
                                      "Body Controller can not be null in TurretActor"}));
        // Counts records of every level, so the two errors above must be the whole log and a
        // warning or note would fail here.
        EXPECT_EQ(log.Records().size(), 2U);
    }
    // The first turret's messages are dropped, so that the empty log checked below concerns the
    // second set-up and the steps that follow.
    log.Clear();
    Rig rig = Build({}, [](SuperTurret& t) {
        t.attackAreaRadius = 0.0f;
        t.hasTargetingArea = true;
        t.targetingAreaRadius = 0.0f;
        t.targetTags.clear();
    });
    Enemy({0.0f, 0.0f, 3.0f});
    Step(10);
    // The text after << is evaluated only when the check fails, so the first record is not read
    // from an empty log.
    EXPECT_TRUE(log.Records().empty()) << log.Records()[0].text;
    EXPECT_FLOAT_EQ(rig.turret->attackArea->Radius(), 0.0f);
}

// Values that cannot work: one error each at set-up, nothing stored changes, no crash.
TEST_F(SetupTest, NonsenseDesignerValuesAreReportedOnceAndKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five fields are bad: two radii, one angle, the minimum distance and the waiting time. That
    // gives the five errors expected below.
    Rig rig = Build({}, [nan](SuperTurret& t) {
        t.attackAreaRadius = -3.0f;
        t.hasTargetingArea = true;
        t.targetingAreaRadius = nan;
        t.cannonMinHAngle = nan;
        t.minimumDistance = -1.0f;
        t.waitingTimeIfNotVisible = -2.0f;
    });
    EXPECT_EQ(Errors().size(), 5U);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0U);
    SuperTurret& t = *rig.turret;
    // The designer's fields keep what was entered, while the areas built from them use a radius of
    // 0. The NaN fields can't be compared this way, because NaN is not equal to itself.
    EXPECT_FLOAT_EQ(t.attackAreaRadius, -3.0f);
    EXPECT_FLOAT_EQ(t.minimumDistance, -1.0f);
    EXPECT_FLOAT_EQ(t.attackArea->Radius(), 0.0f);
    EXPECT_FLOAT_EQ(t.targetingArea->Radius(), 0.0f);
    Step(3);  // runs without a crash and without further messages
    // The count is unchanged after running, so the values are reported at set-up and not again on
    // each frame.
    EXPECT_EQ(Errors().size(), 5U);
}

TEST_F(SetupTest, TypesAreCreatedByClassNameWithTheirDesignerDefaults) {
    // Registration has to come before the lookups by name.
    RegisterTurretTypes();
    const platform::TypeInfo* info = platform::TypeRegistry::Find("SuperTurret");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->create);
    EXPECT_NE(info->FindField("attackAreaRadius"), nullptr);
    EXPECT_NE(info->FindField("waitingTimeIfNotVisible"), nullptr);
    EXPECT_NE(info->FindField("cannons"), nullptr);
    EXPECT_NE(info->FindOperation("ForceShot"), nullptr);
    EXPECT_NE(info->FindOperation("SeekNewTargets"), nullptr);
    for (const char* name :
         {"Area", "BodyController", "CannonController", "RecoilController", "CannonInfo",
          "LessLifeTargetingPriority", "StrongerTargetingPriority"})
        EXPECT_NE(platform::TypeRegistry::Find(name), nullptr) << name;
    const std::string state = platform::ComponentStateJson(*Build().turret);
    // Numbers are written without a decimal part and enums by name, which is the form these
    // searches rely on.
    EXPECT_NE(state.find("\"attackAreaRadius\":10"), std::string::npos) << state;
    EXPECT_NE(state.find("\"cannonMinHAngle\":90"), std::string::npos) << state;
    EXPECT_NE(state.find("\"visibilityLevel\":\"None\""), std::string::npos) << state;
}

}  // namespace
}  // namespace turret::testing
