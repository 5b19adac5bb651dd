// The turret with its real parts and no test doubles: an enemy walks into the
// attack area; the turret unfolds through its animation, aims within its
// limits, fires bullets that kill the enemy while its barrel recoils, returns
// its parts to rest and folds up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/counters.h"
#include "platform/core/log.h"
#include "platform/render/effects_recorder.h"
#include "scenes/turret_battle_scene.h"

namespace turret::testing {
namespace {

using platform::Vector3;

struct CycleTrace {
    std::vector<StateID> states;  // each state once, in the order entered
    int framesRecoiling = 0;
    bool baseTurned = false;
    bool animatorOnWhileAttacking = false;
};

class FullCycleTest : public ::testing::TestWithParam<Mode> {
  protected:
    static constexpr double DT = 0.02;
    platform::World world;
    platform::CaptureLogSink log;

    CycleTrace Run(SuperTurret& t, int frames) {
        CycleTrace trace;
        for (int i = 0; i < frames; ++i) {
            world.Step(DT);
            const StateID now = t.GetMachineState()->CurrentStateID();
            if (trace.states.empty() || trace.states.back() != now) trace.states.push_back(now);
            if (t.cannons[0].recoilController->Enabled()) ++trace.framesRecoiling;
            if (Quaternion::Angle(t.bodyController->GetTransform().LocalRotation(),
                                  Quaternion::Identity()) > 5.0f)
                trace.baseTurned = true;
            if (now == StateID::Attacking &&
                t.animationController->GetEntity().GetComponent<platform::Animator>()->Enabled())
                trace.animatorOnWhileAttacking = true;
        }
        return trace;
    }
    using Quaternion = platform::Quaternion;
};

TEST_P(FullCycleTest, DetectDeployAimFireRecoilKillAndFoldUp) {
    const Mode mode = GetParam();
    const bool flat = mode == Mode::game2D;
    scenes::MakeCamera(world, flat ? Vector3{0.0f, 0.0f, -20.0f} : Vector3{0.0f, 10.0f, -20.0f});
    const scenes::Assets assets = scenes::MakeAssets(world, mode);
    SuperTurret& t = scenes::MakeTurret(world, assets, Vector3::Zero());
    // Walks along +x past the turret, 6 units ahead of it (up in 2D, forward in 3D).
    const Vector3 start = flat ? Vector3{-14.0f, 6.0f, 0.0f} : Vector3{-14.0f, 0.0f, 6.0f};
    Enemy& enemy = scenes::MakeEnemy(world, mode, start, 2.0f, 5.0f);
    const platform::ObjectId enemyId = enemy.GetEntity().Id();
    platform::Counters::Reset();

    const CycleTrace trace = Run(t, 600);
    EXPECT_FALSE(platform::Object::IsAlive(enemyId));
    using S = StateID;
    EXPECT_EQ(trace.states,
              (std::vector<S>{S::Idle, S::Deploying, S::Attacking, S::UnDeploying, S::Idle}));
    EXPECT_TRUE(trace.baseTurned);
    EXPECT_GT(trace.framesRecoiling, 0);
    EXPECT_FALSE(trace.animatorOnWhileAttacking);
    // Life 5, damage 1: the fourth bullet kills (1 <= 1); no more than a few
    // were still in flight.
    const auto& effects = world.GetService<platform::EffectsRecorder>();
    EXPECT_GE(effects.Count(platform::EffectKind::ParticlePlay), 4U);
    // What a runner's summary reports of the cycle.
    EXPECT_EQ(platform::Counters::Get("turret state changes"), 4);
    EXPECT_EQ(platform::Counters::Get("shots fired"),
              static_cast<std::int64_t>(effects.Count(platform::EffectKind::ParticlePlay)));
    EXPECT_EQ(platform::Counters::Get("enemies killed"), 1);
    // Folded and at rest again, controllers off, no bullet left behind.
    EXPECT_TRUE(t.animationController->IsIdle());
    EXPECT_FALSE(t.bodyController->Enabled());
    EXPECT_FALSE(t.cannons[0].cannonController->Enabled());
    EXPECT_EQ(t.bodyController->GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_TRUE(world.FindAll<AbstractExampleBullet>().empty());
    EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty())
        << log.Texts(platform::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Modes, FullCycleTest, ::testing::Values(Mode::game3D, Mode::game2D),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                             return p.param == Mode::game2D ? std::string("In2D")
                                                            : std::string("In3D");
                         });

// Two runs of the same scene give the same trace: the controllers' steps,
// bullets and deaths come in a fixed order.
TEST(FullCycleDeterminism, TheSameSceneRunsTheSameWay) {
    const auto run = [] {
        platform::World w;
        scenes::MakeCamera(w, {0.0f, 10.0f, -20.0f});
        const scenes::Assets assets = scenes::MakeAssets(w, Mode::game3D);
        SuperTurret& t = scenes::MakeTurret(w, assets, Vector3::Zero());
        scenes::MakeEnemy(w, Mode::game3D, {-14.0f, 0.0f, 6.0f}, 2.0f, 5.0f);
        scenes::MakeEnemy(w, Mode::game3D, {-18.0f, 0.0f, 4.0f}, 2.0f, 5.0f);
        std::vector<float> yaws;
        for (int i = 0; i < 400; ++i) {
            w.Step(0.02);
            yaws.push_back(t.bodyController->GetTransform().LocalEulerAngles().y);
            yaws.push_back(t.cannons[0].cannonController->GetTransform().LocalEulerAngles().x);
        }
        return yaws;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace turret::testing
