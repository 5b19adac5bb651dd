#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/turret/turret_test_support.h"

namespace turret::testing {
namespace {

class StateCycleTest : public TurretFixture {
  protected:
    // Steps frames, recording the state after each one.
    std::vector<StateID> Trace(const Rig& rig, int frames) {
        std::vector<StateID> states;
        for (int i = 0; i < frames; ++i) {
            Step();
            states.push_back(rig.State());
        }
        return states;
    }
    // Steps until the state is reached; false after `limit` frames.
    bool StepUntil(const Rig& rig, StateID id, int limit = 50) {
        for (int i = 0; i < limit && rig.State() != id; ++i)
            Step();
        return rig.State() == id;
    }
    static void Kill(Entity& e) { e.GetComponent<FakeEnemy>()->dead = true; }
};

using S = StateID;

TEST_F(StateCycleTest, TypicalCycleWithAnimationFromArrivalToFoldingUp) {
    Rig rig = Build({.animation = true});
    Entity& enemy = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, enemy);
    // Frame 1 chooses, frame 2 deploys and asks for the unfold, the animation
    // takes two frames, frame 5 enters attacking and fires at once.
    EXPECT_EQ(Trace(rig, 5),
              (std::vector<S>{S::Idle, S::Deploying, S::Deploying, S::Deploying, S::Attacking}));
    EXPECT_EQ(rig.animation->calls,
              (std::vector<std::string>{"Forward", "Reset", "Toggle(false)"}));
    EXPECT_TRUE(rig.body->Enabled());
    EXPECT_TRUE(rig.cannons[0]->Enabled());
    EXPECT_EQ(rig.Weapon(0)->shots.size(), 1U);
    EXPECT_EQ(rig.Weapon(0)->shots[0].target, &enemy);

    Kill(enemy);
    rig.animation->calls.clear();
    // The driver drops the dead target; the next Reason loses it; the parts come
    // to rest at once; the fold starts and takes two frames.
    EXPECT_EQ(Trace(rig, 5), (std::vector<S>{S::Attacking, S::UnDeploying, S::UnDeploying,
                                             S::UnDeploying, S::Idle}));
    EXPECT_EQ(rig.animation->calls,
              (std::vector<std::string>{"Toggle(true)", "SetDeployedState", "Backward", "Reset"}));
    EXPECT_FALSE(rig.turret->Target());
    EXPECT_FALSE(rig.body->Enabled());
    EXPECT_EQ(rig.Weapon(0)->shots.size(), 1U);
    EXPECT_TRUE(Errors().empty());
}

// With the animator left running while attacking, the attacking state never
// toggles it nor jumps it to the deployed state.
TEST_F(StateCycleTest, AnAnimatorLeftOnWhileAttackingIsNeverToggled) {
    Rig rig =
        Build({.animation = true}, [](SuperTurret& t) { t.disableAnimatorWhenAttacking = false; });
    Entity& enemy = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, enemy);
    ASSERT_TRUE(StepUntil(rig, S::Attacking));
    EXPECT_EQ(rig.animation->calls, (std::vector<std::string>{"Forward", "Reset"}));
    Kill(enemy);
    rig.animation->calls.clear();
    ASSERT_TRUE(StepUntil(rig, S::UnDeploying));
    ASSERT_TRUE(StepUntil(rig, S::Idle));
    EXPECT_EQ(rig.animation->calls, (std::vector<std::string>{"Backward", "Reset"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StateCycleTest, WithoutAnimationDeployingAndUndeployingTakeOneFrameEach) {
    Rig rig = Build();
    Entity& enemy = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, enemy);
    EXPECT_EQ(Trace(rig, 3), (std::vector<S>{S::Idle, S::Deploying, S::Attacking}));
    Kill(enemy);
    EXPECT_EQ(Trace(rig, 3), (std::vector<S>{S::Attacking, S::UnDeploying, S::Idle}));
}

TEST_F(StateCycleTest, UndeployingReturnsToAttackingWhileTheFoldHasNotStarted) {
    Rig rig = Build({.animation = true});
    rig.body->restSteps = 10;  // the base takes a while to come back to rest
    Entity& first = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, first);
    ASSERT_TRUE(StepUntil(rig, S::Attacking));
    Kill(first);
    ASSERT_TRUE(StepUntil(rig, S::UnDeploying));
    Step(2);
    ASSERT_EQ(rig.State(), S::UnDeploying);

    Entity& second = Enemy({1.0f, 0.0f, 5.0f});
    Enter(*rig.turret, second);
    Step();
    EXPECT_EQ(rig.State(), S::Attacking);
    EXPECT_EQ(rig.turret->Target(), &second);
    for (const std::string& call : rig.animation->calls)
        EXPECT_NE(call, "Backward");
}

TEST_F(StateCycleTest, TargetFoundAfterTheFoldStartedWaitsForAFullFoldAndNewUnfold) {
    Rig rig = Build({.animation = true});
    rig.animation->moveFrames = 4;
    Entity& first = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, first);
    ASSERT_TRUE(StepUntil(rig, S::Attacking));
    Kill(first);
    ASSERT_TRUE(StepUntil(rig, S::UnDeploying));
    Step();  // the parts are at rest: the fold starts
    ASSERT_EQ(rig.animation->calls.back(), "Backward");

    Entity& second = Enemy({1.0f, 0.0f, 5.0f});
    Enter(*rig.turret, second);
    // Folding to the end (the animation's four frames), idle for one frame,
    // then unfolding again before attacking.
    EXPECT_EQ(Trace(rig, 8),
              (std::vector<S>{S::UnDeploying, S::UnDeploying, S::UnDeploying, S::Idle, S::Deploying,
                              S::Deploying, S::Deploying, S::Deploying}));
    EXPECT_TRUE(StepUntil(rig, S::Attacking));
    EXPECT_EQ(rig.turret->Target(), &second);
}

TEST_F(StateCycleTest, TargetThatDiesWhileDeployingStillFinishesTheUnfold) {
    Rig rig = Build({.animation = true});
    Entity& enemy = Enemy({0.0f, 0.0f, 5.0f});
    Enter(*rig.turret, enemy);
    Step(2);
    ASSERT_EQ(rig.State(), S::Deploying);
    Kill(enemy);
    EXPECT_EQ(Trace(rig, 5), (std::vector<S>{S::Deploying, S::Deploying, S::Attacking,
                                             S::UnDeploying, S::UnDeploying}));
    EXPECT_TRUE(rig.Weapon(0)->shots.empty());
}

// NoLife from outside takes every live state to Dead, which then does nothing
// while the list bookkeeping goes on.
TEST_F(StateCycleTest, NoLifeFromEveryLiveState) {
    struct Case {
        S from;
    };
    for (Case c : {Case{S::Idle}, Case{S::Deploying}, Case{S::Attacking}, Case{S::UnDeploying}}) {
        SCOPED_TRACE(std::string(ToName(c.from)));
        Rig rig = Build({.animation = true});
        rig.body->restSteps = 10;
        Entity& enemy = Enemy({0.0f, 0.0f, 5.0f});
        if (c.from != S::Idle) {
            Enter(*rig.turret, enemy);
            ASSERT_TRUE(StepUntil(rig, c.from == S::UnDeploying ? S::Attacking : c.from));
            if (c.from == S::UnDeploying) {
                Exit(*rig.turret, enemy);
                ASSERT_TRUE(StepUntil(rig, S::UnDeploying));
            }
        }
        const std::size_t shots = rig.Weapon(0)->shots.size();
        rig.turret->GetMachineState()->PerformTransition(Transition::NoLife);
        EXPECT_EQ(rig.State(), S::Dead);

        Entity& another = Enemy({0.0f, 0.0f, 4.0f});
        Enter(*rig.turret, another);
        Step(10);
        EXPECT_EQ(rig.State(), S::Dead);
        EXPECT_EQ(rig.Weapon(0)->shots.size(), shots);
        EXPECT_EQ(rig.turret->TargetsInAttackArea().back(), &another);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(StateCycleTest, ForcedAimDeploysWithoutATargetAndKeepsAttacking) {
    Rig rig = Build();
    rig.turret->SetShootingPointIgnoringAllConstraints({0.0f, 5.0f, -5.0f}, true);
    EXPECT_FALSE(rig.turret->IsIdle());
    EXPECT_EQ(Trace(rig, 3), (std::vector<S>{S::Deploying, S::Attacking, S::Attacking}));
    rig.turret->SetShootIgnoringAllConstraints(false);
    EXPECT_EQ(Trace(rig, 2), (std::vector<S>{S::UnDeploying, S::Idle}));
}

}  // namespace
}  // namespace turret::testing
