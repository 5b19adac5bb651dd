/*
 * Puts enemies ahead of, behind or beyond the reach of a fixture-built turret and checks which one
 * it holds, whether that one can be shot, and which candidate is remembered as best. Enemies are
 * first reported through Enter or EnterFollow, since the turret picks from its lists. The choice
 * then comes from an explicit ChooseNewTarget, from an arrival that re-ranks when a strategy is
 * set, or from stepping the driver. The last test reads the same state through the turret's query
 * methods, with and without a forced shooting point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/turret/turret_test_support.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/stronger_targeting_priority.h"

namespace turret::testing {
namespace {

// Both points lie 5 units from the origin, so swapping one for the other changes the direction and
// not the distance.
const Vector3 AHEAD{0.0f, 0.0f, 5.0f};
const Vector3 BEHIND{0.0f, 0.0f, -5.0f};

class TargetChoiceTest : public TurretFixture {
  protected:
    // As fixture members the strategies outlive the rig that is local to each test body.
    LessLifeTargetingPriority leastLife;
    StrongerTargetingPriority stronger;
};

TEST_F(TargetChoiceTest, WithoutStrategyTheFirstReadyInArrivalOrderIsChosen) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& hidden = Enemy(BEHIND);
    Entity& second = Enemy(AHEAD);
    Entity& third = Enemy({1.0f, 0.0f, 5.0f});
    // hidden arrives first but stands behind, so it is passed over; second beats third by arrival
    // order alone.
    for (Entity* e : {&hidden, &second, &third})
        Enter(t, *e);
    t.ChooseNewTarget();
    EXPECT_EQ(t.Target(), &second);
    EXPECT_TRUE(t.ReadyToShoot());
    EXPECT_EQ(t.TargetTransform(), &second.GetTransform());
    EXPECT_FALSE(t.bestCandidateTarget);  // untouched without a strategy
}

TEST_F(TargetChoiceTest, ListedReadyManualTargetWinsOverEverything) {
    // With this strategy the arrivals below choose by themselves, so no ChooseNewTarget is needed
    // after Enter. A life of 99 against 1 means the ranking alone would not pick manual.
    Rig rig = Build({}, [&](SuperTurret& t) { t.targetPriority = leastLife; });
    SuperTurret& t = *rig.turret;
    Entity& weakest = Enemy(AHEAD, 1.0f);
    Entity& manual = Enemy({1.0f, 0.0f, 5.0f}, 99.0f);
    t.manualTarget = manual;
    Enter(t, weakest);
    EXPECT_EQ(t.Target(), &weakest);  // not listed yet: never chosen
    Enter(t, manual);
    EXPECT_EQ(t.Target(), &manual);
    // Not ready (behind): the strategy's pick instead.
    manual.GetTransform().SetPosition(BEHIND);
    // The move is not reported to the turret, so the choice has to be renewed by hand.
    t.ChooseNewTarget();
    EXPECT_EQ(t.Target(), &weakest);
}

TEST_F(TargetChoiceTest, LeastLifeRanksAndKeepsTheBestCandidateEvenWhenUnready) {
    Rig rig = Build({}, [&](SuperTurret& t) {
        t.targetPriority = leastLife;
        t.waitUntilCurrentTargetDies = true;  // no re-ranking on arrival
    });
    SuperTurret& t = *rig.turret;
    Entity& five = Enemy(AHEAD, 5.0f);
    Entity& three = Enemy(BEHIND, 3.0f);
    Entity& four = Enemy({1.0f, 0.0f, 5.0f}, 4.0f);
    for (Entity* e : {&five, &three, &four})
        Enter(t, *e);
    EXPECT_EQ(Names(leastLife.OrderTargetsByPriority(t.TargetsInAttackArea())),
              (std::vector<Entity*>{&three, &four, &five}));
    // By life the ranking is 3, 4, 5. The enemy with 3 is behind, so the choice moves on to 4,
    // while the head of the ranking is still recorded as best candidate.
    t.ChooseNewTarget();
    EXPECT_EQ(t.Target(), &four);
    EXPECT_EQ(t.bestCandidateTarget, &three);

    // The driver renews the choice while a better candidate exists and switches
    // to it at its first passing test.
    Step(3);
    EXPECT_EQ(t.Target(), &four);
    three.GetTransform().SetPosition({-1.0f, 0.0f, 5.0f});
    Step();
    EXPECT_EQ(t.Target(), &three);
    EXPECT_TRUE(t.ReadyToShoot());
}

TEST_F(TargetChoiceTest, StrongerPutsHardBeforeNormalAndEasy) {
    Rig rig = Build({}, [&](SuperTurret& t) { t.targetPriority = stronger; });
    SuperTurret& t = *rig.turret;
    Entity& easy = Enemy(AHEAD);
    Entity& normal = Enemy({1.0f, 0.0f, 5.0f});
    Entity& hard = Enemy({2.0f, 0.0f, 5.0f});
    // Hazards are set before the arrivals because each arrival ranks with the values it finds.
    // easy keeps the hazard that FakeEnemy starts with.
    normal.GetComponent<FakeEnemy>()->hazard = AbstractEnemy::NORMAL;
    hard.GetComponent<FakeEnemy>()->hazard = AbstractEnemy::HARD;
    for (Entity* e : {&easy, &normal, &hard})
        Enter(t, *e);
    EXPECT_EQ(Names(stronger.OrderTargetsByPriority(t.TargetsInAttackArea())),
              (std::vector<Entity*>{&hard, &normal, &easy}));
    EXPECT_EQ(t.Target(), &hard);  // re-ranked at the last arrival
}

TEST_F(TargetChoiceTest, TargetingListNeverReplacesAHeldTargetUnlessAManualOneIsElsewhere) {
    Rig rig = Build({}, [](SuperTurret& t) { t.hasTargetingArea = true; });
    SuperTurret& t = *rig.turret;
    // At 15 units both are outside the attack reach and are reported to the targeting list alone,
    // so a target can be held here without being ready.
    Entity& first = Enemy({0.0f, 0.0f, 15.0f});
    Entity& second = Enemy({1.0f, 0.0f, 15.0f});
    EnterFollow(t, first);
    t.ChooseNewTarget();
    ASSERT_EQ(t.Target(), &first);
    EXPECT_FALSE(t.ReadyToShoot());
    // A held target is kept, even one that is no longer ready...
    EnterFollow(t, second);
    first.GetTransform().SetPosition({0.0f, 0.0f, -15.0f});
    t.ChooseNewTarget();
    EXPECT_EQ(t.Target(), &first);
    // ...unless a manual target exists that is not the one held.
    t.manualTarget = second;
    t.ChooseNewTarget();
    EXPECT_EQ(t.Target(), &second);
    EXPECT_FALSE(t.ReadyToShoot());
}

TEST_F(TargetChoiceTest, DeadTargetIsDroppedByTheDriverAndAnotherChosenAtOnce) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& a = Enemy(AHEAD);
    Entity& b = Enemy({1.0f, 0.0f, 5.0f});
    Enter(t, a);
    Enter(t, b);
    // Without animation three frames lead through idle and deploying to attacking, so the target
    // dies while the turret is attacking. No Exit is reported for it; the driver has to notice the
    // dead flag.
    Step(3);
    ASSERT_EQ(t.Target(), &a);
    a.GetComponent<FakeEnemy>()->dead = true;
    Step();
    EXPECT_EQ(t.Target(), &b);
    EXPECT_TRUE(t.ReadyToShoot());
}

TEST_F(TargetChoiceTest, ItTurretAnswersForTheHeldTargetAndTheForcedPoint) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    EXPECT_TRUE(t.IsIdle());
    EXPECT_EQ(t.GetTargetPosition(), Vector3{});
    Entity& e = Enemy({2.0f, 1.0f, 5.0f});
    Enter(t, e);
    t.ChooseNewTarget();
    EXPECT_FALSE(t.IsIdle());
    EXPECT_EQ(t.GetTargetPosition(), (Vector3{2.0f, 1.0f, 5.0f}));
    // The forced point takes precedence over the held target's position for as long as it is
    // switched on.
    t.SetShootingPointIgnoringAllConstraints({7.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(t.GetTargetPosition(), (Vector3{7.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(t.HasPointToShootIgnoringAllConditions());
    EXPECT_EQ(t.GetPointToShootIgnoringAllConditions(), (Vector3{7.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(t.AutoDisableControllers());
    world.DestroyNow(e);  // a destroyed target counts as none
    // With forcing off the answers fall back to the held target. Its entity is gone, so the turret
    // is idle again and the position is the zero vector.
    t.SetShootIgnoringAllConstraints(false);
    EXPECT_TRUE(t.IsIdle());
    EXPECT_EQ(t.GetTargetPosition(), Vector3{});
}

}  // namespace
}  // namespace turret::testing
