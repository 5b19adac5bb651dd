/*
 * Checks the recoil animation of a cannon's anchor step by step. DoRecoilAnimation switches the
 * controller on; each step then covers a share of the remaining way, velocity times the frame time
 * of 0.02, first backwards and then forwards, until the controller switches itself off. The tests
 * read position, state, remaining distance and the enabled flag after each step, and cover very
 * small kicks, repeated kicks, 2D, outside interference, zero speed and a missing turret.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/turret/motion_test_support.h"
#include "turret/recoil_controller.h"

namespace turret::testing {
namespace {

class RecoilTest : public MotionFixture {
  protected:
    RecoilController* recoil = nullptr;

    // BuildRig has to come first, since it supplies the cannon and turret used below. The anchor
    // rests at local z = 1 rather than 0, so that returning to rest can be told from returning to
    // the parent's origin. When called again, recoil points to the newest anchor.
    void BuildRecoil(float maxDistance, float backward, float forward) {
        BuildRig();
        platform::Entity& anchor = world.CreateEntity("Anchor");
        anchor.GetTransform().SetParent(&cannon->GetTransform());
        anchor.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        recoil = &anchor.AddComponent<RecoilController>();
        recoil->Initialize(*turret, maxDistance, backward, forward);
    }
    Vector3 Anchor() const { return recoil->GetTransform().LocalPosition(); }

    struct Frame {
        float z;
        RecoilController::RecoilStates state;
        bool enabled;
    };
    // Samples are taken after the step, so entry 0 is the result of the first step.
    std::vector<Frame> Trace(int frames) {
        std::vector<Frame> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back({Anchor().z, recoil->State(), recoil->Enabled()});
        }
        return out;
    }
};

TEST_F(RecoilTest, StartsDisabledAndTakesNoStepsUntilTheFirstKick) {
    BuildRecoil(0.5f, 100.0f, 100.0f);
    EXPECT_FALSE(recoil->Enabled());
    // The anchor is moved away by hand. A controller that was running would put it back on its own
    // path, so staying at 3 proves that no step was taken.
    recoil->GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    Step(3);
    EXPECT_FLOAT_EQ(Anchor().z, 3.0f);
}

TEST_F(RecoilTest, AKickThatFinishesEachMoveInOneStepTakesFourSteps) {
    BuildRecoil(0.5f, 100.0f, 100.0f);  // 100 x 0.02 >= 1
    recoil->DoRecoilAnimation();
    // The fifth step is traced to show that nothing changes after the stop. The state is back at
    // goBack by then, ready for the next kick.
    const auto trace = Trace(5);
    using R = RecoilController;
    // Back, reverse without moving, forward, stop (which switches it off).
    const std::vector<Frame> expected{{0.5f, R::goBack, true},
                                      {0.5f, R::goForward, true},
                                      {1.0f, R::goForward, true},
                                      {1.0f, R::goBack, false},
                                      {1.0f, R::goBack, false}};
    ASSERT_EQ(trace.size(), expected.size());
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_NEAR(trace[i].z, expected[i].z, 1e-6f) << "step " << i + 1;
        EXPECT_EQ(trace[i].state, expected[i].state) << "step " << i + 1;
        EXPECT_EQ(trace[i].enabled, expected[i].enabled) << "step " << i + 1;
    }
}

TEST_F(RecoilTest, EachStepCoversItsShareOfWhatIsLeftAndTheReturnEndsAtRest) {
    // The kick aims at z = 1 - 1 = 0. With half of the rest covered per step, z goes 1, 0.5, 0.25.
    BuildRecoil(1.0f, 25.0f, 10.0f);  // k = 0.5 backwards, 0.2 forwards
    recoil->DoRecoilAnimation();
    Step();
    EXPECT_NEAR(Anchor().z, 0.5f, 1e-6f);
    EXPECT_NEAR(recoil->ActualDistance(), 0.5f, 1e-6f);
    Step();
    EXPECT_NEAR(Anchor().z, 0.25f, 1e-6f);
    // A share of what is left never quite reaches the goal, so the controller ends the move once
    // the rest is small enough. The 200 steps only keep a failure from looping forever.
    for (int i = 0; i < 200 && recoil->Enabled(); ++i)
        Step();
    EXPECT_FALSE(recoil->Enabled());
    // Within the cut of the rest position.
    EXPECT_NEAR(Anchor().z, 1.0f, 0.011f);
    EXPECT_NEAR(Anchor().x, 0.0f, 1e-6f);
    EXPECT_NEAR(Anchor().y, 0.0f, 1e-6f);
}

TEST_F(RecoilTest, AKickOfAtMostTheCutNeverMovesTheAnchor) {
    // The cut is 0.01, and a distance equal to it already counts as finished. Each phase then ends
    // on its first step, so the kick takes two steps instead of four.
    for (float maxDistance : {0.01f, 0.005f, 0.0f}) {
        BuildRecoil(maxDistance, 100.0f, 100.0f);
        recoil->DoRecoilAnimation();
        Step();
        EXPECT_EQ(recoil->State(), RecoilController::goForward);
        EXPECT_FLOAT_EQ(recoil->ActualDistance(), 0.0f);
        EXPECT_TRUE(recoil->Enabled());
        Step();
        EXPECT_EQ(recoil->State(), RecoilController::goBack);
        EXPECT_FALSE(recoil->Enabled());
        EXPECT_FLOAT_EQ(Anchor().z, 1.0f) << maxDistance;
    }
}

TEST_F(RecoilTest, ASecondKickMidMovePutsTheAnchorBackAtRestAndStartsAFullKick) {
    BuildRecoil(1.0f, 25.0f, 25.0f);
    recoil->DoRecoilAnimation();
    Step();
    ASSERT_NEAR(Anchor().z, 0.5f, 1e-6f);
    // Without the return to rest, a kick from z = 0.5 would aim at -0.5, and rapid fire would walk
    // the anchor backwards.
    recoil->DoRecoilAnimation();
    EXPECT_FLOAT_EQ(Anchor().z, 1.0f);
    EXPECT_FLOAT_EQ(recoil->ActualDistance(), 1.0f);
    Step();
    EXPECT_NEAR(Anchor().z, 0.5f, 1e-6f);
}

TEST_F(RecoilTest, In2DTheAnchorMovesAlongItsParentsDownAxis) {
    BuildRecoil(0.5f, 100.0f, 100.0f);
    // The mode is switched after Initialize, yet the kick follows it, so it is not fixed at
    // set-up.
    turret->mode = Mode::game2D;
    recoil->DoRecoilAnimation();
    Step();
    EXPECT_NEAR(Anchor().y, -0.5f, 1e-6f);
    EXPECT_NEAR(Anchor().z, 1.0f, 1e-6f);
}

TEST_F(RecoilTest, MovesByOthersBetweenStepsAreDiscarded) {
    BuildRecoil(1.0f, 25.0f, 25.0f);
    recoil->DoRecoilAnimation();
    Step();
    // The controller goes on from the position it tracks itself: 0.5 becomes 0.25, whatever was
    // written to the transform.
    recoil->GetTransform().SetLocalPosition({4.0f, 4.0f, 4.0f});
    Step();
    EXPECT_NEAR(Anchor().x, 0.0f, 1e-6f);
    EXPECT_NEAR(Anchor().z, 0.25f, 1e-6f);
}

TEST_F(RecoilTest, AZeroSpeedHoldsTheAnchorAndStaysOnUntilTheNextKick) {
    // Zero velocity gives a share of zero, so the distance left never shrinks to the point where
    // the move would end.
    BuildRecoil(1.0f, 0.0f, 0.0f);
    recoil->DoRecoilAnimation();
    Step(10);
    EXPECT_TRUE(recoil->Enabled());
    EXPECT_FLOAT_EQ(Anchor().z, 1.0f);
    EXPECT_FLOAT_EQ(recoil->ActualDistance(), 1.0f);
}

TEST_F(RecoilTest, WithoutATurretTheAnchorRecoilsAsIn3D) {
    platform::Entity& anchor = world.CreateEntity("Anchor");
    auto& r = anchor.AddComponent<RecoilController>();
    // Initialize is not called, so the settings are written directly. This anchor rests at 0,
    // hence -0.5 at the end of the kick.
    r.maxDistance = 0.5f;
    r.backwardVelocity = r.forwardVelocity = 100.0f;
    r.DoRecoilAnimation();
    Step();
    EXPECT_NEAR(anchor.GetTransform().LocalPosition().z, -0.5f, 1e-6f);
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace turret::testing
