/*
 * Checks which cannons fire, at what and with which offset, using fake weapons that record each
 * shot. Most tests start from Attacking, which brings a two-cannon turret into the attacking state
 * and clears the earlier shots, so that the next step's shots can be counted alone. Normal fire
 * depends on the base pointing, each cannon pointing and each weapon being ready; the tests then
 * contrast it with ForceShot and with a forced shooting point. The rest covers followed targets, a
 * missing body controller, 2D and the mean position of the cannons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/sphere_collider.h"
#include "tests/turret/turret_test_support.h"

namespace turret::testing {
namespace {

class ShootingTest : public TurretFixture {
  protected:
    Entity* enemy = nullptr;

    // A two-cannon turret (cannons at x = -1 and 1, muzzles one unit ahead)
    // that has reached the attacking state against an enemy straight ahead,
    // with the shots of the way there cleared.
    Rig Attacking(const std::function<void(SuperTurret&)>& configure = {},
                  RigOptions options = {}) {
        // Overrides whatever number of cannons the caller passed in.
        options.cannons = 2;
        Rig rig = Build(options, configure);
        enemy = &Enemy({0.0f, 0.0f, 5.0f});
        enemy->AddComponent<platform::SphereCollider>().SetRadius(0.5f);  // for line-of-sight rays
        Enter(*rig.turret, *enemy);
        // The way to the attack may take up to five steps. The limit turns a turret that never
        // gets there into a failed check instead of an endless loop.
        for (int i = 0; i < 5 && rig.State() != StateID::Attacking; ++i)
            Step();
        EXPECT_EQ(rig.State(), StateID::Attacking);
        Clear(rig);
        return rig;
    }
    static void Clear(const Rig& rig) {
        for (std::size_t i = 0; i < rig.turret->cannons.size(); ++i)
            if (FakeWeapon* w = rig.Weapon(i)) w->shots.clear();
    }
    // A cannon without a weapon counts as 0, so the index in the result stays the index of the
    // cannon.
    static std::vector<std::size_t> ShotCounts(const Rig& rig) {
        std::vector<std::size_t> counts;
        for (std::size_t i = 0; i < rig.turret->cannons.size(); ++i)
            counts.push_back(rig.Weapon(i) != nullptr ? rig.Weapon(i)->shots.size() : 0U);
        return counts;
    }
    // Has the shape of a configure function, so tests can hand it straight to Attacking. The shoot
    // point doubles as the anchor.
    static void Recoils(SuperTurret& t) {
        for (CannonInfo& c : t.cannons) {
            c.recoil = true;
            c.recoilAnchor = c.shootPoint;
            c.maxDistance = 0.2f;
        }
    }
};

using Counts = std::vector<std::size_t>;

TEST_F(ShootingTest, PerLevelWhichCannonsFire) {
    struct Case {
        VisibilityPrecissionLevel level;
        bool secondCannonPointing;
        Counts shots;
    };
    const Case cases[] = {
        {VisibilityPrecissionLevel::None, true, {1, 1}},
        {VisibilityPrecissionLevel::None, false, {1, 0}},    // waits until it points
        {VisibilityPrecissionLevel::Simple, false, {1, 1}},  // the base pointing suffices
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumToName(c.level)) +
                     (c.secondCannonPointing ? " pointing" : " not pointing"));
        // The layer mask and tags are set for all cases, so that the level which checks the line
        // of sight can find the enemy's collider.
        Rig rig = Attacking([&](SuperTurret& t) {
            t.visibilityLevel = c.level;
            t.layerMask = platform::LayerMask::Everything();
            t.targetTags = {"Enemy"};
        });
        // Changed only after the attack is reached and the shots are cleared, so the single step
        // below decides the counts.
        rig.cannons[1]->pointing = c.secondCannonPointing;
        Step();
        EXPECT_EQ(ShotCounts(rig), c.shots);
    }
}

TEST_F(ShootingTest, ShootPointsSpreadTheHitOffsetsAroundTheirCentre) {
    Rig rig = Attacking();
    Step();
    ASSERT_EQ(ShotCounts(rig), (Counts{1, 1}));
    const FakeWeapon::Shot& left = rig.Weapon(0)->shots[0];
    const FakeWeapon::Shot& right = rig.Weapon(1)->shots[0];
    EXPECT_FALSE(left.atPoint);
    EXPECT_EQ(left.target, enemy);
    EXPECT_EQ(left.direction, (Vector3{0.0f, 0.0f, 1.0f}));
    // Muzzles at (-1, 0, 1) and (1, 0, 1) have their centre at (0, 0, 1). Muzzle minus centre
    // gives (-1, 0, 0) for the left one, so parallel shots keep their spacing around the target.
    EXPECT_EQ(left.offset, (Vector3{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(right.offset, (Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(ShootingTest, AMissingShootPointMovesTheCentreToTheCannons) {
    // One empty shoot point changes the centre for both cannons. The left offset becomes (-1, 0,
    // 1) - (0, 0, 0), so it gains a forward part.
    Rig rig = Attacking([](SuperTurret& t) { t.cannons[1].shootPoint = nullptr; });
    Step();
    ASSERT_EQ(ShotCounts(rig), (Counts{1, 1}));
    // Centre = mean of the cannons (0, 0, 0); the muzzle-less cannon gets no spread.
    EXPECT_EQ(rig.Weapon(0)->shots[0].offset, (Vector3{-1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(rig.Weapon(1)->shots[0].offset, Vector3{});
}

TEST_F(ShootingTest, OnlyTheReadyWeaponFiresAndOnlyItsAnchorRecoils) {
    Rig rig = Attacking(Recoils);
    // Shots on the way to the attack have already started the recoil. Switching it off here means
    // that an enabled controller afterwards must come from the step below.
    for (CannonInfo& c : rig.turret->cannons)
        c.GetRecoilController()->SetEnabled(false);  // at rest
    rig.Weapon(1)->SetWeaponReady(false);
    Step();
    EXPECT_EQ(ShotCounts(rig), (Counts{1, 0}));
    EXPECT_TRUE(rig.turret->cannons[0].GetRecoilController()->Enabled());
    EXPECT_FALSE(rig.turret->cannons[1].GetRecoilController()->Enabled());
}

TEST_F(ShootingTest, NothingIsFiredWhileTheBaseDoesNotPointExceptAForcedShot) {
    Rig rig = Attacking();
    rig.body->pointing = false;
    Step();
    // Even a forced point waits for the base to point; ignoring the constraints does not cover
    // this one.
    rig.turret->SetShootingPointIgnoringAllConstraints({0.0f, 3.0f, 3.0f}, true);
    Step();
    EXPECT_EQ(ShotCounts(rig), (Counts{0, 0}));
    rig.Weapon(1)->SetWeaponReady(false);
    rig.turret->ForceShot();
    EXPECT_EQ(ShotCounts(rig), (Counts{1, 1}));  // unready weapons too
    const FakeWeapon::Shot& forced = rig.Weapon(1)->shots[0];
    EXPECT_FALSE(forced.atPoint);
    // A forced shot goes along the cannon's direction with no target, but keeps the spread offset,
    // unlike a shot at a forced point.
    EXPECT_FALSE(forced.target);
    EXPECT_EQ(forced.offset, (Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(ShootingTest, ForcedPointIsShotWithZeroOffsetWhateverTheTarget) {
    Rig rig = Attacking(Recoils);
    rig.turret->cannons[1].weapon = nullptr;  // a cannon without weapon still recoils here
    enemy->GetTransform().SetPosition({0.0f, 0.0f, -5.0f});  // the target is not ready
    rig.turret->SetShootingPointIgnoringAllConstraints({4.0f, 4.0f, -4.0f}, true);
    Step();
    ASSERT_EQ(rig.Weapon(0)->shots.size(), 1U);
    const FakeWeapon::Shot& shot = rig.Weapon(0)->shots[0];
    // The shot is aimed at a position rather than along a direction, so both cannons would
    // converge on it and no spread is added.
    EXPECT_TRUE(shot.atPoint);
    EXPECT_EQ(shot.position, (Vector3{4.0f, 4.0f, -4.0f}));
    EXPECT_EQ(shot.offset, Vector3{});
    EXPECT_TRUE(rig.turret->cannons[1].GetRecoilController()->Enabled());
}

TEST_F(ShootingTest, ForceShotOnlyWhileAttacking) {
    // The animation puts a deploying phase between idle and attacking, which lets the test refuse
    // ForceShot in both earlier states.
    Rig rig = Build({.cannons = 2, .animation = true});
    rig.turret->ForceShot();  // idle
    Entity& e = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, e);
    Step(2);
    ASSERT_EQ(rig.State(), StateID::Deploying);
    rig.turret->ForceShot();
    EXPECT_EQ(ShotCounts(rig), (Counts{0, 0}));
    for (int i = 0; i < 10 && rig.State() != StateID::Attacking; ++i)
        Step();
    // Normal fire may already have begun on reaching the attack; clearing leaves just the forced
    // shots to count.
    Clear(rig);
    rig.turret->ForceShot();
    EXPECT_EQ(ShotCounts(rig), (Counts{1, 1}));
}

TEST_F(ShootingTest, AFollowedTargetIsNotShotAt) {
    Rig rig = Build({.cannons = 2}, [](SuperTurret& t) { t.hasTargetingArea = true; });
    // 15 lies between the attack radius of 10 and the targeting radius of 20, so the enemy can be
    // followed but not attacked.
    Entity& e = Enemy({0.0f, 0.0f, 15.0f});
    EnterFollow(*rig.turret, e);
    Step(5);
    EXPECT_EQ(rig.State(), StateID::Attacking);
    EXPECT_FALSE(rig.turret->ReadyToShoot());
    EXPECT_EQ(ShotCounts(rig), (Counts{0, 0}));
    // Moving the enemy isn't enough here; Enter reports the arrival in the attack area, and that
    // allows shooting.
    e.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, e);
    Step();
    EXPECT_EQ(ShotCounts(rig), (Counts{1, 1}));
}

TEST_F(ShootingTest, WithoutBodyControllerTheTurretAttacksButNeverFires) {
    Rig rig = Attacking({}, {.body = false});
    Step(3);
    // Nothing can confirm that the base points, so the forced point is not fired at either.
    rig.turret->SetShootingPointIgnoringAllConstraints({0.0f, 0.0f, 5.0f}, true);
    Step(3);
    EXPECT_EQ(ShotCounts(rig), (Counts{0, 0}));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Body Controller can not be null in TurretActor"}));
}

TEST_F(ShootingTest, In2DTheFiringAxisIsTheCannonsUpAxis) {
    Rig rig = Build({.cannons = 1}, [](SuperTurret& t) { t.mode = Mode::game2D; });
    Entity& e = Enemy({0.0f, 5.0f, 0.0f});
    Enter(*rig.turret, e);
    Step(3);
    ASSERT_EQ(rig.Weapon(0)->shots.size(), 1U);
    // In 3D the same check gives (0, 0, 1); the firing axis depends on the mode.
    EXPECT_EQ(rig.Weapon(0)->shots[0].direction, (Vector3{0.0f, 1.0f, 0.0f}));
}

TEST_F(ShootingTest, CannonsPositionIsTheMeanOfTheShootPoints) {
    Rig rig = Build({.cannons = 2});
    // The mean of (-1, 0, 1) and (1, 0, 1). With no cannons there is nothing to divide by, and the
    // turret's own position is returned instead.
    EXPECT_EQ(rig.turret->GetCannonsPosition(), (Vector3{0.0f, 0.0f, 1.0f}));
    Rig none = Build({.cannons = 0}, [](SuperTurret& t) {
        t.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    });
    EXPECT_EQ(none.turret->GetCannonsPosition(), (Vector3{3.0f, 0.0f, 0.0f}));  // defined
}

}  // namespace
}  // namespace turret::testing
