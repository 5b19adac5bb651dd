/*
 * Tests the two priority strategies directly, without building a turret. Their ordering is
 * compared with a plain reference procedure on random lists full of ties, then checked for
 * entities that have no enemy component. The last test covers GetTarget, which walks the ordered
 * list with a readiness callback and reports the best candidate through a reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/random.h"
#include "tests/turret/turret_test_support.h"
#include "turret/less_life_targeting_priority.h"
#include "turret/stronger_targeting_priority.h"

namespace turret::testing {
namespace {

class TargetPriorityTest : public TurretFixture {
  protected:
    LessLifeTargetingPriority leastLife;
    StrongerTargetingPriority stronger;

    // Wraps raw pointers as the reference list the strategies take, keeping the order, which
    // matters because ties depend on it.
    SuperTurret::TargetList Listed(const std::vector<Entity*>& entities) {
        SuperTurret::TargetList list;
        for (Entity* e : entities)
            list.emplace_back(e);
        return list;
    }
};

// The exchange procedure as written, with a lookup per comparison: the
// strategies' result must be exactly this one, ties included.
template <class Before>
std::vector<Entity*> ReferenceOrder(std::vector<Entity*> result, Before before) {
    // Equal elements can change order, so a stable sort would not match. With lives A=2, B=2, C=1
    // the first pass swaps A and C, giving C, B, A: the tied pair ends up reversed.
    for (std::size_t i = 0; i < result.size(); ++i)
        for (std::size_t j = i; j < result.size(); ++j) {
            const AbstractEnemy* a = result[i]->GetComponent<AbstractEnemy>();
            const AbstractEnemy* b = result[j]->GetComponent<AbstractEnemy>();
            // The comparison is strict, so ties and the pair (i, i) do not swap, and a pair with a
            // missing enemy is left in place.
            if (a != nullptr && b != nullptr && before(*b, *a)) std::swap(result[i], result[j]);
        }
    return result;
}

TEST_F(TargetPriorityTest, OrderingIsExactlyTheExchangeProcedureTiesIncluded) {
    platform::Random random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<Entity*> entities;
        for (int i = 0; i < 30; ++i) {
            // Few distinct values: many ties; in odd rounds some entities without an enemy.
            if (round % 2 == 1 && random.Range(0, 10) == 0) {
                entities.push_back(&Plain({}));
                continue;
            }
            Entity& e = Enemy({}, static_cast<float>(random.Range(0, 4)));
            e.GetComponent<FakeEnemy>()->hazard = random.Range(0, 3);
            entities.push_back(&e);
        }
        const auto list = Listed(entities);
        // The lambda's first parameter is the later element; returning true moves it forward, here
        // for less life and below for higher hazard.
        EXPECT_EQ(Names(leastLife.OrderTargetsByPriority(list)),
                  ReferenceOrder(entities, [](const AbstractEnemy& b, const AbstractEnemy& a) {
                      return b.GetLife() < a.GetLife();
                  }));
        EXPECT_EQ(Names(stronger.OrderTargetsByPriority(list)),
                  ReferenceOrder(entities, [](const AbstractEnemy& b, const AbstractEnemy& a) {
                      return b.GetHazard() > a.GetHazard();
                  }));
        EXPECT_EQ(Names(list), entities);  // the input is not changed
    }
}

TEST_F(TargetPriorityTest, EntitiesWithoutEnemyStayAndAreReportedOncePerPair) {
    Entity& a = Enemy({}, 5.0f);
    Entity& plain = Plain({});
    Entity& b = Enemy({}, 1.0f);
    // Pair (0,2) swaps lives 5 and 1 across the plain entity, which keeps index 1.
    const auto ordered = leastLife.OrderTargetsByPriority(Listed({&a, &plain, &b}));
    EXPECT_EQ(Names(ordered), (std::vector<Entity*>{&b, &plain, &a}));
    // Pairs (0,1), (1,1), (1,2) involve the plain entity.
    EXPECT_EQ(Errors(), std::vector<std::string>(3,
                                                 "Enemies must have a script inherting from "
                                                 "AbstractEnemy to use this algorithm"));
}

TEST_F(TargetPriorityTest, GetTargetStopsAtTheFirstReadyAndAlwaysRecordsTheBest) {
    Entity& one = Enemy({}, 1.0f);
    Entity& two = Enemy({}, 2.0f);
    Entity& three = Enemy({}, 3.0f);
    const auto list = Listed({&three, &one, &two});
    std::vector<Entity*> asked;
    // Starts at an entity that is not the best, so a wrong write or a missing one shows.
    Ref<Entity> best = three;

    EXPECT_FALSE(leastLife.GetTarget(
        {}, [&](const Ref<Entity>&) { return true; }, best));
    EXPECT_EQ(best, &three);  // empty list: unchanged

    const auto readyFromTwo = [&](const Ref<Entity>& e) {
        asked.push_back(e.TryGet());
        return e == &two || e == &three;
    };
    // The ranking is one, two, three: one is refused but still recorded as best, and two is
    // accepted, which ends the walk.
    EXPECT_EQ(leastLife.GetTarget(list, readyFromTwo, best), &two);
    EXPECT_EQ(best, &one);
    EXPECT_EQ(asked, (std::vector<Entity*>{&one, &two}));  // three is not asked

    asked.clear();
    // Cleared so that the last check proves best is written even when no entity is ready.
    best = nullptr;
    EXPECT_FALSE(leastLife.GetTarget(
        list, [&](const Ref<Entity>&) { return false; }, best));
    EXPECT_EQ(best, &one);
}

}  // namespace
}  // namespace turret::testing
