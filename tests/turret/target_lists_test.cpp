/*
 * Checks how area reports move enemies between the turret's attack list and its targeting list,
 * and what each move does to the held target. Enter and Exit stand for the attack area,
 * EnterFollow and ExitFollow for the targeting area, and some tests report through the Area itself
 * to include its tag filter and the turret's enabled state. Entities do not report their own
 * movement here, so tests set the position and then send the matching report. The last tests cover
 * SeekNewTargets, which fills the lists from the tagged entities in the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/turret/turret_test_support.h"
#include "turret/less_life_targeting_priority.h"

namespace turret::testing {
namespace {

class TargetListsTest : public TurretFixture {
  protected:
    LessLifeTargetingPriority leastLife;

    // Without the strategy flag targetPriority keeps the value Build gives it, so arrival order
    // decides the choice.
    Rig WithTargeting(bool strategy = false) {
        return Build({}, [&](SuperTurret& t) {
            t.hasTargetingArea = true;
            if (strategy) t.targetPriority = leastLife;
        });
    }
    // Raw pointers let a test compare identity and order in one step.
    static std::vector<Entity*> Attack(const Rig& rig) {
        return Names(rig.turret->TargetsInAttackArea());
    }
    static std::vector<Entity*> Follow(const Rig& rig) {
        return Names(rig.turret->TargetsInTargetingArea());
    }
};

using List = std::vector<Entity*>;

TEST_F(TargetListsTest, WalkInThroughTheTargetingAreaAndOutAgain) {
    Rig rig = WithTargeting();
    SuperTurret& t = *rig.turret;
    Entity& e = Enemy({0.0f, 0.0f, 15.0f});
    EnterFollow(t, e);
    EnterFollow(t, e);  // reported twice: listed once
    EXPECT_EQ(Attack(rig), List{});
    EXPECT_EQ(Follow(rig), List{&e});

    Step();  // idle choice follows it
    EXPECT_EQ(t.Target(), &e);
    EXPECT_FALSE(t.ReadyToShoot());

    // The position changes before the report, so the arrival is judged at the new spot and the
    // target is ready without another frame.
    e.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    // Entering the attack area also takes the entity off the targeting list, with no ExitFollow
    // needed; an entity is on one list at a time.
    Enter(t, e);
    EXPECT_EQ(Attack(rig), List{&e});
    EXPECT_EQ(Follow(rig), List{});
    EXPECT_TRUE(t.ReadyToShoot());

    e.GetTransform().SetPosition({0.0f, 0.0f, 15.0f});
    // With a targeting area, leaving the attack area hands the entity back to the targeting list
    // instead of forgetting it.
    Exit(t, e);
    EXPECT_EQ(Attack(rig), List{});
    EXPECT_EQ(Follow(rig), List{&e});
    EXPECT_EQ(t.Target(), &e);  // without a strategy it stays the target while followed
    EXPECT_FALSE(t.ReadyToShoot());

    // Now it is on neither list, so the target is dropped within the call, before any frame is
    // stepped.
    ExitFollow(t, e);
    EXPECT_EQ(Follow(rig), List{});
    EXPECT_FALSE(t.Target());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TargetListsTest, WithoutTargetingAreaTheLeavingTargetIsDroppedAtOnce) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& a = Enemy({0.0f, 0.0f, 5.0f});
    Entity& b = Enemy({1.0f, 0.0f, 5.0f});
    Enter(t, a);
    Enter(t, b);
    t.ChooseNewTarget();
    ASSERT_EQ(t.Target(), &a);
    Exit(t, b);  // another entity leaving changes nothing for the target
    EXPECT_EQ(t.Target(), &a);
    // There is no targeting area to fall back to, and b has already left, so nothing can take the
    // place of a.
    Exit(t, a);
    EXPECT_FALSE(t.Target());
    EXPECT_FALSE(t.ReadyToShoot());
    EXPECT_EQ(Attack(rig), List{});
    EXPECT_EQ(Follow(rig), List{});  // no targeting area: never filled
}

TEST_F(TargetListsTest, WithStrategyAndTargetingAreaAnyDepartureDropsTheTarget) {
    Rig rig = WithTargeting(/*strategy=*/true);
    SuperTurret& t = *rig.turret;
    Entity& weak = Enemy({0.0f, 0.0f, 5.0f}, 10.0f);
    Entity& strong = Enemy({1.0f, 0.0f, 5.0f}, 90.0f);
    Enter(t, weak);  // every arrival re-ranks
    Enter(t, strong);
    ASSERT_EQ(t.Target(), &weak);
    EXPECT_EQ(t.bestCandidateTarget, &weak);
    // strong is not the target, yet its departure clears the target, although weak is still in the
    // attack area. The best candidate is kept because weak itself has not left.
    Exit(t, strong);
    EXPECT_FALSE(t.Target());
    EXPECT_EQ(t.bestCandidateTarget, &weak);
    EXPECT_EQ(Follow(rig), List{&strong});
    Exit(t, weak);
    EXPECT_FALSE(t.bestCandidateTarget);  // the best candidate left the attack area
}

TEST_F(TargetListsTest, DeadOnArrivalIsNeverListedAndItsExitIsAnError) {
    Rig rig = WithTargeting();
    SuperTurret& t = *rig.turret;
    Entity& e = Enemy({0.0f, 0.0f, 5.0f});
    e.GetComponent<FakeEnemy>()->dead = true;
    Enter(t, e);
    EnterFollow(t, e);
    EXPECT_EQ(Attack(rig), List{});
    EXPECT_EQ(Follow(rig), List{});
    // The exit finds no entry to remove. It logs the error and must not put the entity on the
    // targeting list, as a normal exit would.
    Exit(t, e);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"An enemy is exiting from attacking area but it was not in "
                                        "attackingarea targets lists"}));
    EXPECT_EQ(Follow(rig), List{});
}

TEST_F(TargetListsTest, ArrivalWithinReachReplacesAMerelyFollowedTarget) {
    Rig rig = WithTargeting();
    SuperTurret& t = *rig.turret;
    Entity& far = Enemy({0.0f, 0.0f, 15.0f});
    Entity& near = Enemy({0.0f, 0.0f, 5.0f});
    EnterFollow(t, far);
    t.ChooseNewTarget();
    ASSERT_EQ(t.Target(), &far);
    // far is held but out of reach, so the arrival itself switches to near, without a strategy or
    // a ChooseNewTarget call.
    Enter(t, near);
    EXPECT_EQ(t.Target(), &near);
    EXPECT_TRUE(t.ReadyToShoot());
}

TEST_F(TargetListsTest, ReportsFromAnotherAreaAreIgnored) {
    Rig rig = WithTargeting();
    SuperTurret& t = *rig.turret;
    Entity& other = world.CreateEntity("stray area");
    Area& stray = other.AddComponent<Area>();
    Entity& e = Enemy({0.0f, 0.0f, 5.0f});
    // The handlers receive the reporting area as well, and a report from an area that is not the
    // turret's own must leave both lists alone.
    t.TargetEnterHandler(e, stray);
    EXPECT_EQ(Attack(rig), List{});
    EXPECT_EQ(Follow(rig), List{});
    // From the turret's own attack area this exit would log an error, since the entity is not
    // listed.
    t.TargetExitHandler(e, stray);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TargetListsTest, DisabledTurretGetsNoAreaEventsAndKeepsItsLists) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& a = Enemy({0.0f, 0.0f, 5.0f});
    Entity& b = Enemy({1.0f, 0.0f, 5.0f});
    t.attackArea->ReportEnter(a);
    EXPECT_EQ(Attack(rig), List{&a});
    // Reports made while the turret is disabled are lost, not queued: a stays listed despite its
    // exit, and b has to be reported again after enabling.
    t.SetEnabled(false);
    t.attackArea->ReportEnter(b);
    t.attackArea->ReportExit(a);
    EXPECT_EQ(Attack(rig), List{&a});
    t.SetEnabled(true);
    t.attackArea->ReportEnter(b);
    EXPECT_EQ(Attack(rig), (List{&a, &b}));
}

TEST_F(TargetListsTest, AreaReportsOnlyImportantTagsAndEveryTagWithoutAny) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& tagged = Enemy({0.0f, 0.0f, 5.0f});
    // Tags are compared with case, so "enemy" does not match "Enemy".
    Entity& wrongCase = Enemy({1.0f, 0.0f, 5.0f}, 100.0f, "enemy");
    t.attackArea->ReportEnter(tagged);
    t.attackArea->ReportEnter(wrongCase);
    EXPECT_EQ(Attack(rig), List{&tagged});

    // The area shares the turret's array: a later change is seen.
    t.targetTags.push_back("enemy");
    t.attackArea->ReportEnter(wrongCase);
    EXPECT_EQ(Attack(rig), (List{&tagged, &wrongCase}));

    Entity& hand = world.CreateEntity("hand-placed");
    Area& open = hand.AddComponent<Area>();
    std::vector<std::string> seen;
    const platform::Connection listening =
        open.TargetEnterEvent.Subscribe([&](Entity& e, Area&) { seen.push_back(e.Tag()); });
    Entity& any = Plain({0.0f, 0.0f, 0.0f}, "Whatever");
    // No important tags have been set on this area, so an arbitrary tag gets through.
    open.ReportEnter(any);
    // Shared, not copied: the caller's later change of its array counts.
    auto tags = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Enemy"});
    open.SetImportantTags(tags);
    open.ReportEnter(any);
    open.ReportEnter(tagged);
    tags->push_back("Whatever");
    open.ReportEnter(any);
    // Four reports leave three entries: the second report of "Whatever" came while the array held
    // just "Enemy" and was filtered out.
    EXPECT_EQ(seen, (std::vector<std::string>{"Whatever", "Enemy", "Whatever"}));
}

TEST_F(TargetListsTest, DestroyedEntriesAreCleanedBeforeASearch) {
    Rig rig = Build();
    SuperTurret& t = *rig.turret;
    Entity& a = Enemy({0.0f, 0.0f, 5.0f});
    Entity& b = Enemy({1.0f, 0.0f, 5.0f});
    Entity& c = Enemy({2.0f, 0.0f, 5.0f});
    Entity& d = Enemy({3.0f, 0.0f, 5.0f});
    for (Entity* e : {&a, &b, &c, &d})
        Enter(t, *e);
    // a and b are neighbours at the head of the list, so a cleanup that skips an element after
    // each removal would leave one behind. Their references must not be used after this.
    world.DestroyNow(a);
    world.DestroyNow(b);
    EXPECT_EQ(t.TargetsInAttackArea().size(), 4U);  // listed until the next search
    t.ChooseNewTarget();
    EXPECT_EQ(Attack(rig), (List{&c, &d}));
    EXPECT_EQ(t.Target(), &c);
}

TEST_F(TargetListsTest, SeekNewTargetsListsTaggedEntitiesByDistance) {
    Rig rig = WithTargeting();
    SuperTurret& t = *rig.turret;
    // Both limits are inclusive: 10.0 still counts as attack range and 20.0 as targeting range,
    // while 20.5 is on neither list.
    Entity& atEdge = Enemy({0.0f, 0.0f, 10.0f});
    Entity& followed = Enemy({0.0f, 0.0f, 20.0f});
    Enemy({0.0f, 0.0f, 20.5f});  // beyond both
    Entity& dead = Enemy({0.0f, 0.0f, 3.0f});
    dead.GetComponent<FakeEnemy>()->dead = true;
    Plain({0.0f, 0.0f, 2.0f}, "Friend");
    Entity& stale = Enemy({0.0f, 0.0f, 50.0f});
    Enter(t, stale);  // the attack list is emptied first
    t.SeekNewTargets();
    EXPECT_EQ(Attack(rig), List{&atEdge});
    EXPECT_EQ(Follow(rig), List{&followed});

    // This second turret shares the world with the entities above, so it finds atEdge again; the
    // new enemy at 15 is beyond its attack radius.
    Rig plain = Build();
    Enemy({0.0f, 0.0f, 15.0f});
    plain.turret->SeekNewTargets();
    // Without a targeting area only the attack radius counts.
    EXPECT_EQ(Names(plain.turret->TargetsInAttackArea()), List{&atEdge});
    EXPECT_TRUE(plain.turret->TargetsInTargetingArea().empty());
}

// An entity whose tag is listed twice is handled twice: with a strategy and
// without waiting, each handling re-ranks the targets; the list holds it once.
struct CountingPriority : LessLifeTargetingPriority {
    // Mutable because the counted method is const.
    mutable int orderings = 0;
    std::vector<Ref<Entity>> OrderTargetsByPriority(
        const std::vector<Ref<Entity>>& targets) const override {
        // Counts the call and then delegates, so the ranking is the same as without counting.
        ++orderings;
        return LessLifeTargetingPriority::OrderTargetsByPriority(targets);
    }
};

TEST_F(TargetListsTest, SeekNewTargetsHandlesAnEntityOncePerListedTag) {
    for (const std::vector<std::string>& tags :
         {std::vector<std::string>{"Enemy"}, std::vector<std::string>{"Enemy", "Enemy"}}) {
        SCOPED_TRACE(tags.size());
        // Declared before the rig so that it is destroyed after it; the turret is given a pointer
        // to this object.
        CountingPriority priority;
        Rig rig = Build({}, [&](SuperTurret& t) {
            t.targetTags = tags;
            t.targetPriority = &priority;
            t.waitUntilCurrentTargetDies = false;
        });
        Entity& near = Enemy({0.0f, 0.0f, 4.0f});
        rig.turret->SeekNewTargets();
        // One listed tag gives one ordering, the same tag twice gives two, yet the list below
        // holds the enemy once.
        EXPECT_EQ(priority.orderings, static_cast<int>(tags.size()));
        EXPECT_EQ(Attack(rig), List{&near});
        EXPECT_EQ(rig.turret->Target(), &near);
        // The world lives on through both rounds, so an enemy left here would be found by the next
        // search too.
        world.DestroyNow(near);
    }
}

}  // namespace
}  // namespace turret::testing
