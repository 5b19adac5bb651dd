#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator_controller_builder.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {
namespace {

using Mode = AnimatorConditionMode;

// Frames of a binary-exact length, so that normalised times land exactly on the
// exit times the cases name.
constexpr double FRAME = 0.25;

constexpr std::int32_t IDLE = AnimatorHash("Base Layer.Idle");
constexpr std::int32_t UNFOLDING = AnimatorHash("Base Layer.Unfolding");
constexpr std::int32_t DEPLOYED = AnimatorHash("Base Layer.Deployed");
constexpr std::int32_t FOLDING = AnimatorHash("Base Layer.Folding");

std::unique_ptr<AnimatorController> Build(const AnimatorControllerBuilder& builder) {
    AnimatorControllerResult result = builder.Build();
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
    return std::move(result.controller);
}

// The machine a designer builds for a folding turret: unfold and fold on triggers,
// each move one second long at speed 1 and scaled by its speed parameter.
std::unique_ptr<AnimatorController> TurretController(float unfoldDuration = 0.0f) {
    AnimatorControllerBuilder b("Turret");
    b.AddTrigger("unfold")
        .AddTrigger("fold")
        .AddFloat("deploySpeed", 1.0f)
        .AddFloat("foldSpeed", 1.0f);
    auto layer = b.AddLayer("Base Layer");
    layer.AddState("Idle").Loop(true);
    layer.AddState("Unfolding").Length(1.0f).SpeedParameter("deploySpeed");
    layer.AddState("Deployed").Loop(true);
    layer.AddState("Folding").Length(1.0f).SpeedParameter("foldSpeed");
    layer.AddTransition("Idle", "Unfolding").When("unfold", Mode::True).Duration(unfoldDuration);
    layer.AddTransition("Unfolding", "Deployed").ExitTime(1.0f);
    layer.AddTransition("Deployed", "Folding").When("fold", Mode::True);
    layer.AddTransition("Folding", "Idle").ExitTime(1.0f);
    return Build(b);
}

std::string StateName(std::int32_t hash) {
    if (hash == IDLE) return "Idle";
    if (hash == UNFOLDING) return "Unfolding";
    if (hash == DEPLOYED) return "Deployed";
    if (hash == FOLDING) return "Folding";
    return "other " + std::to_string(hash);
}

class AnimatorTest : public ::testing::Test {
  protected:
    Animator& AddAnimator(const AnimatorController& controller, const char* name = "turret") {
        Animator& animator = world.CreateEntity(name).AddComponent<Animator>();
        // Controllers are assets: animators refer to them, the test owns them.
        animator.controller = &controller;
        return animator;
    }
    std::string Current(const Animator& animator, int layer = 0) const {
        return StateName(animator.GetCurrentStateInfo(layer).fullPathHash);
    }
    float Time(const Animator& animator, int layer = 0) const {
        return animator.GetCurrentStateInfo(layer).normalizedTime;
    }
    void Steps(int frames) { world.Run(frames, FRAME); }

    CaptureLogSink log;
    World world;
};

// Acts like the turret's deploying state: in its per-frame step it asks to unfold
// while the machine is idle, and stops once the machine reports the deployed state.
struct Deployer : Component {
    Ref<Animator> animator;
    std::vector<std::string> seen;  // the state each per-frame step saw
    int triggersSet = 0;
    bool done = false;

    void OnUpdate() override {
        const std::int32_t current = animator->GetCurrentStateInfo(0).fullPathHash;
        seen.push_back(StateName(current));
        if (done) return;
        if (current == IDLE) {
            animator->SetTrigger("unfold");
            ++triggersSet;
        } else if (current == DEPLOYED) {
            animator->ResetTrigger("unfold");
            animator->ResetTrigger("fold");
            done = true;
        }
    }
};

TEST_F(AnimatorTest, DeployAndFoldCycleLikeTheTurret) {
    auto controller = TurretController();
    Animator& animator = AddAnimator(*controller);
    Deployer& deployer = world.CreateEntity("states").AddComponent<Deployer>();
    deployer.animator = animator;
    EXPECT_EQ(Current(animator), "Idle");

    // The animator exists first, so its step would come first if it stepped with the
    // per-frame steps. It steps after them: the trigger set in frame 1 takes effect in
    // frame 1, frame 2's step already sees the unfolding state, and the trigger is set
    // only once.
    Steps(1);
    EXPECT_EQ(Current(animator), "Unfolding");
    Steps(5);
    // The unfold lasts four frames of a quarter second.
    EXPECT_EQ(deployer.seen, (std::vector<std::string>{"Idle", "Unfolding", "Unfolding",
                                                       "Unfolding", "Unfolding", "Deployed"}));
    EXPECT_EQ(deployer.triggersSet, 1);
    EXPECT_TRUE(deployer.done);
    EXPECT_FALSE(animator.GetTrigger("unfold"));

    animator.SetTrigger("fold");
    Steps(1);
    EXPECT_EQ(Current(animator), "Folding");
    Steps(3);
    EXPECT_EQ(Current(animator), "Folding");
    EXPECT_FLOAT_EQ(Time(animator), 0.75f);
    Steps(1);
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_EQ(Time(animator), 0.0f);
    EXPECT_TRUE(log.Records().empty());
}

// The turret's machine as content describes it: the states of the two moves in
// their own order, with speeds from float parameters.
constexpr std::string_view TURRET_CONTENT = R"({
  "name": "Turret",
  "parameters": [
    {"name": "Deploy", "type": "trigger"}, {"name": "Fold", "type": "trigger"},
    {"name": "DeploySpeed", "type": "float"}, {"name": "FoldSpeed", "type": "float"}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Folded",
    "states": [
      {"name": "Unfold", "length": 1, "speedParameter": "DeploySpeed"},
      {"name": "Fold", "length": 1, "speedParameter": "FoldSpeed"},
      {"name": "Folded", "loop": true},
      {"name": "Open", "loop": true}
    ],
    "transitions": [
      {"from": "Folded", "to": "Unfold", "conditions": [{"parameter": "Deploy", "mode": "True"}]},
      {"from": "Unfold", "to": "Open", "exitTime": 1},
      {"from": "Open", "to": "Fold", "conditions": [{"parameter": "Fold", "mode": "True"}]},
      {"from": "Fold", "to": "Folded", "exitTime": 1}
    ]
  }]
})";

// Drives an animator the way the turret's deploy animation does: it names its
// states by layer and state name and compares the current state's full-path
// identifier with theirs, and the turret's states call it in their order
// (deploy, attack with the machine switched off, fold).
struct DeployDriver : Component {
    Ref<Animator> animator;
    std::string baseLayer = "Base Layer";
    int attackFrames = 3;

    enum class Phase { Idle, Deploying, Attacking, Undeploying, Done };
    Phase phase = Phase::Idle;
    std::vector<std::string> trace;  // "<phase> <state>" per frame

    void OnCreate() override {
        idleHash_ = Animator::StringToHash(baseLayer + "." + "Folded");
        deployedHash_ = Animator::StringToHash(baseLayer + "." + "Open");
        animator->SetFloat("DeploySpeed", 2.0f);
        animator->SetFloat("FoldSpeed", 1.0f);
    }

    void OnUpdate() override {
        const std::int32_t current = animator->GetCurrentStateInfo(0).fullPathHash;
        const bool idle = current == idleHash_;
        const bool deployed = current == deployedHash_;
        switch (phase) {
            case Phase::Idle:
                phase = Phase::Deploying;
                [[fallthrough]];
            case Phase::Deploying:
                if (idle) {
                    animator->SetTrigger("Deploy");
                    asked_ = true;
                } else if (asked_ && deployed) {
                    ResetTriggers();
                    phase = Phase::Attacking;
                    animator->SetEnabled(false);
                }
                break;
            case Phase::Attacking:
                if (--attackFrames == 0) {
                    animator->SetEnabled(true);
                    animator->Play(deployedHash_);
                    phase = Phase::Undeploying;
                    asked_ = false;
                }
                break;
            case Phase::Undeploying:
                if (!asked_ && deployed) {
                    animator->SetTrigger("Fold");
                    asked_ = true;
                } else if (asked_ && idle) {
                    ResetTriggers();
                    phase = Phase::Done;
                }
                break;
            case Phase::Done:
                break;
        }
        const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
        std::string name = idle                    ? "Folded"
                           : deployed              ? "Open"
                           : info.IsName("Unfold") ? "Unfold"
                                                   : "Fold";
        trace.push_back(std::string(PHASE_NAMES[static_cast<int>(phase)]) + " " + name + " " +
                        std::to_string(info.normalizedTime).substr(0, 4));
    }

  private:
    static constexpr const char* PHASE_NAMES[] = {"idle", "deploying", "attacking", "undeploying",
                                                  "done"};
    void ResetTriggers() {
        animator->ResetTrigger("Deploy");
        animator->ResetTrigger("Fold");
    }
    std::int32_t idleHash_ = 0;
    std::int32_t deployedHash_ = 0;
    bool asked_ = false;
};

TEST_F(AnimatorTest, ContentMachineUnfoldsAndFoldsATurretThroughTriggersAndExitTimes) {
    std::unique_ptr<AnimatorController> controller =
        AnimatorControllerJson::Load(TURRET_CONTENT, "turret.json");
    ASSERT_NE(controller, nullptr);
    Entity& turret = world.CreateEntity("turret");
    Animator& animator = turret.AddComponent<Animator>();
    animator.controller = controller.get();
    turret.SetActive(false);  // so that the driver's creation sees its reference set
    DeployDriver& driver = turret.AddComponent<DeployDriver>();
    driver.animator = animator;
    turret.SetActive(true);

    Steps(14);
    // Each line is what the driver saw at the start of its step (the machine as the
    // previous frame left it), after its phase changed. Unfold: 1 s at speed 2 is two
    // quarter-second frames; the machine stands still while the turret attacks and
    // resumes at the start of the open state; fold: four frames at speed 1.
    EXPECT_EQ(driver.trace, (std::vector<std::string>{
                                "deploying Folded 0.00",
                                "deploying Unfold 0.00",
                                "deploying Unfold 0.50",
                                "attacking Open 0.00",
                                "attacking Open 0.00",
                                "attacking Open 0.00",
                                "undeploying Open 0.00",
                                "undeploying Open 0.25",
                                "undeploying Fold 0.00",
                                "undeploying Fold 0.25",
                                "undeploying Fold 0.50",
                                "undeploying Fold 0.75",
                                "done Folded 0.00",
                                "done Folded 0.25",
                            }));
    EXPECT_FALSE(animator.GetTrigger("Deploy"));
    EXPECT_FALSE(animator.GetTrigger("Fold"));
    EXPECT_TRUE(log.Records().empty()) << log.Texts().front();
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnlyByTheTransitionThatFiresOnIt) {
    auto controller = TurretController();
    Animator& animator = AddAnimator(*controller);

    // Set twice before a step: still one trigger, used by one transition.
    animator.SetTrigger("unfold");
    animator.SetTrigger("unfold");
    Steps(1);
    EXPECT_EQ(Current(animator), "Unfolding");
    EXPECT_FALSE(animator.GetTrigger("unfold"));

    // No transition out of Unfolding tests it: it stays set through the whole cycle...
    animator.SetTrigger("unfold");
    Steps(4);
    EXPECT_EQ(Current(animator), "Deployed");
    EXPECT_TRUE(animator.GetTrigger("unfold"));
    animator.SetTrigger("fold");
    Steps(5);
    EXPECT_EQ(Current(animator), "Idle");
    // ...and starts unfolding again at once, which is why the turret resets its triggers.
    Steps(1);
    EXPECT_EQ(Current(animator), "Unfolding");
    EXPECT_FALSE(animator.GetTrigger("unfold"));

    animator.SetTrigger("unfold");
    animator.ResetTrigger("unfold");
    EXPECT_FALSE(animator.GetTrigger("unfold"));
}

TEST_F(AnimatorTest, ATriggerWaitsWhileAnotherConditionOfItsTransitionFails) {
    AnimatorControllerBuilder b;
    b.AddTrigger("go").AddBool("ready");
    auto layer = b.AddLayer("Base Layer");
    layer.AddState("A");
    layer.AddState("B");
    layer.AddTransition("A", "B").When("go", Mode::True).When("ready", Mode::True);
    auto controller = Build(b);
    Animator& animator = AddAnimator(*controller);

    animator.SetTrigger("go");
    Steps(3);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("A"));
    EXPECT_TRUE(animator.GetTrigger("go"));
    animator.SetBool("ready", true);
    Steps(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("B"));
    EXPECT_FALSE(animator.GetTrigger("go"));
    EXPECT_TRUE(animator.GetBool("ready"));  // bools are not consumed
}

struct ExitCase {
    const char* name;
    bool loop;
    float length;
    float exitTime;
    float startAt;  // normalised time the source state is played at
    float step;     // seconds of the one frame stepped
    bool go;        // the transition's other condition
    bool fires;
};

// One state "A" with a transition to "B" at the case's exit time, tried after one frame.
TEST_F(AnimatorTest, ExitTimeBoundaries) {
    const ExitCase cases[] = {
        {"just below the end", false, 1.0f, 1.0f, 0.75f, 0.2499f, true, false},
        {"at the end", false, 1.0f, 1.0f, 0.75f, 0.25f, true, true},
        {"just below, longer state", false, 2.0f, 0.75f, 0.5f, 0.4999f, true, false},
        {"at, longer state", false, 2.0f, 0.75f, 0.5f, 0.5f, true, true},
        {"exit time alone is not enough", false, 1.0f, 1.0f, 0.75f, 0.25f, false, false},
        {"stays open past the end", false, 1.0f, 0.5f, 3.0f, 0.25f, true, true},
        // Looping states below 1 test the position in each cycle.
        {"looping, before the window of cycle 2", true, 1.0f, 0.5f, 1.0f, 0.25f, true, false},
        {"looping, in the window of cycle 2", true, 1.0f, 0.5f, 1.25f, 0.25f, true, true},
        {"looping, step over the window into the next cycle", true, 1.0f, 0.75f, 0.625f, 0.5f, true,
         true},
        {"looping, exit time 0 holds always", true, 1.0f, 0.0f, 0.3f, 0.25f, true, true},
        // From 1 up they count whole lengths.
        {"looping, just below two lengths", true, 1.0f, 2.0f, 1.5f, 0.4999f, true, false},
        {"looping, at two lengths", true, 1.0f, 2.0f, 1.5f, 0.5f, true, true},
        {"looping, past two lengths", true, 1.0f, 2.0f, 3.0f, 0.25f, true, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorControllerBuilder b;
        b.AddBool("go");
        auto layer = b.AddLayer("Base Layer");
        layer.AddState("A").Loop(c.loop).Length(c.length);
        layer.AddState("B");
        layer.AddTransition("A", "B").ExitTime(c.exitTime).When("go", Mode::True);
        auto controller = Build(b);
        Animator& animator = AddAnimator(*controller);
        animator.SetBool("go", c.go);
        animator.Play("A", 0, c.startAt);
        world.Step(c.step);
        EXPECT_EQ(animator.GetCurrentStateInfo(0).IsName("B"), c.fires);
    }
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStatesTime) {
    struct SpeedCase {
        float deploySpeed;
        int framesToDeploy;  // -1: never
    };
    const SpeedCase cases[] = {{1.0f, 4}, {2.0f, 2}, {0.5f, 8}, {0.0f, -1}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.deploySpeed);
        auto controller = TurretController();
        Animator& animator = AddAnimator(*controller);
        animator.SetFloat("deploySpeed", c.deploySpeed);
        animator.SetTrigger("unfold");
        Steps(1);
        ASSERT_EQ(Current(animator), "Unfolding");
        int frames = 0;
        while (Current(animator) == "Unfolding" && frames < 100) {
            Steps(1);
            ++frames;
        }
        EXPECT_EQ(frames == 100 ? -1 : frames, c.framesToDeploy);
        if (c.framesToDeploy < 0) {
            EXPECT_EQ(Time(animator), 0.0f);
            EXPECT_EQ(animator.GetCurrentStateInfo(0).speed, 0.0f);
        }
    }
}

TEST_F(AnimatorTest, StateSpeedAndNegativeSpeeds) {
    struct Case {
        const char* name;
        bool loop;
        float speed;
        float startAt;
        float expected;  // after two frames of a quarter second, length 1
    };
    const Case cases[] = {
        {"state speed", false, 1.5f, 0.0f, 0.75f},
        {"backwards", false, -1.0f, 0.75f, 0.25f},
        {"backwards stops at 0", false, -1.0f, 0.25f, 0.0f},
        {"backwards wraps when looping", true, -1.0f, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorControllerBuilder b;
        b.AddLayer("Base Layer").AddState("A").Loop(c.loop).Speed(c.speed);
        auto controller = Build(b);
        Animator& animator = AddAnimator(*controller);
        animator.Play("A", 0, c.startAt);
        Steps(2);
        EXPECT_FLOAT_EQ(Time(animator), c.expected);
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvanceButTakesParametersAndPlay) {
    auto controller = TurretController();
    Animator& animator = AddAnimator(*controller);
    Steps(1);
    EXPECT_FLOAT_EQ(Time(animator), 0.25f);

    animator.SetEnabled(false);
    animator.SetTrigger("unfold");
    Steps(10);
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_FLOAT_EQ(Time(animator), 0.25f);
    EXPECT_TRUE(animator.GetTrigger("unfold"));

    // Play acts at once even while disabled (the turret resumes deployed this way).
    animator.Play(DEPLOYED, 0);
    EXPECT_EQ(Current(animator), "Deployed");
    animator.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Current(animator), "Deployed");
    EXPECT_FLOAT_EQ(Time(animator), 0.25f);

    animator.GetEntity().SetActive(false);
    Steps(4);
    EXPECT_FLOAT_EQ(Time(animator), 0.25f);
    animator.GetEntity().SetActive(true);
    Steps(1);
    EXPECT_FLOAT_EQ(Time(animator), 0.5f);  // the state survived the deactivation
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceByFullPathOrShortName) {
    auto controller = TurretController(/*unfoldDuration=*/1.0f);
    Animator& animator = AddAnimator(*controller);

    animator.Play(Animator::StringToHash("Base Layer.Deployed"), 0, 0.5f);
    EXPECT_EQ(Current(animator), "Deployed");
    EXPECT_EQ(Time(animator), 0.5f);

    animator.Play(Animator::StringToHash("Folding"));  // short name, any layer
    EXPECT_EQ(Current(animator), "Folding");
    EXPECT_EQ(Time(animator), 0.0f);

    // Play ends a transition under way.
    animator.Play(IDLE, 0);
    animator.SetTrigger("unfold");
    Steps(1);
    ASSERT_TRUE(animator.IsInTransition(0));
    animator.Play(DEPLOYED, 0);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(animator), "Deployed");
    Steps(8);
    EXPECT_EQ(Current(animator), "Deployed");
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(AnimatorTest, PlayingAnUnknownStateOrLayerIsLoggedOnceAndIgnored) {
    auto controller = TurretController();
    Animator& animator = AddAnimator(*controller);
    animator.Play(DEPLOYED, 0);

    const std::int32_t typo = Animator::StringToHash("Base Layer.Deploy");
    for (int i = 0; i < 3; ++i) {
        animator.Play(typo, 0);
        animator.Play(typo);
        animator.Play(DEPLOYED, 1);
        EXPECT_EQ(animator.GetCurrentStateInfo(3).fullPathHash, 0);
    }
    EXPECT_EQ(Current(animator), "Deployed");
    const std::string id = std::to_string(typo);
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"Animator has no state with identifier " + id + " on layer 0",
                                  "Animator has no state with identifier " + id}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Animator has no layer 1", "Animator has no layer 3"}));
}

TEST_F(AnimatorTest, AnUnknownParameterIsWarnedOncePerNameAndIgnored) {
    auto controller = TurretController();
    Animator& animator = AddAnimator(*controller);
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("deploy");
        animator.ResetTrigger("deploy");
        animator.SetFloat("speed", 2.0f);
        EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
        animator.SetFloat("unfold", 1.0f);  // a trigger, not a float
    }
    Steps(1);
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator parameter 'deploy' does not exist",
                                        "Animator parameter 'speed' does not exist",
                                        "Animator parameter 'unfold' is a trigger, not a float"}));
    ASSERT_FALSE(log.Records().empty());
    EXPECT_EQ(log.Records()[0].contextId, animator.InstanceId());

    // A value that is not a number is refused every time, and the old value kept.
    log.Clear();
    animator.SetFloat("deploySpeed", 3.0f);
    animator.SetFloat("deploySpeed", std::numeric_limits<float>::quiet_NaN());
    animator.SetFloat("deploySpeed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(animator.GetFloat("deploySpeed"), 3.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(AnimatorTest, ATransitionWithADurationHandsOverWhenItEnds) {
    auto controller = TurretController(/*unfoldDuration=*/0.5f);
    Animator& animator = AddAnimator(*controller);
    animator.SetTrigger("unfold");
    Steps(1);
    // Under way: the source is still current, the destination runs alongside.
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_EQ(animator.GetNextStateInfo(0).fullPathHash, UNFOLDING);
    EXPECT_EQ(animator.GetNextStateInfo(0).normalizedTime, 0.0f);
    Steps(1);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(animator.GetNextStateInfo(0).normalizedTime, 0.25f);
    Steps(1);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(animator), "Unfolding");
    EXPECT_EQ(Time(animator), 0.5f);
    EXPECT_EQ(animator.GetNextStateInfo(0).fullPathHash, 0);
    Steps(2);
    EXPECT_EQ(Current(animator), "Deployed");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndRestartTheirStateOnlyWhenAllowed) {
    for (const bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf);
        AnimatorControllerBuilder b;
        b.AddBool("broken").AddTrigger("next");
        auto layer = b.AddLayer("Base Layer");
        layer.AddState("A").Loop(true);
        layer.AddState("B").Loop(true);
        layer.AddState("Wreck").Loop(true);
        layer.AddTransition("A", "B").When("next", Mode::True);
        layer.AddAnyStateTransition("Wreck").When("broken", Mode::True).CanTransitionToSelf(toSelf);
        auto controller = Build(b);
        Animator& animator = AddAnimator(*controller);

        animator.SetBool("broken", true);
        animator.SetTrigger("next");
        Steps(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Wreck"));
        EXPECT_TRUE(animator.GetTrigger("next"));  // A's own transition was not taken
        Steps(2);
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Wreck"));
        EXPECT_EQ(Time(animator), toSelf ? 0.0f : 0.5f);
    }
}

TEST_F(AnimatorTest, LayersRunApartAndAStateOfTheSameNameElsewhereIsAnotherState) {
    AnimatorControllerBuilder b;
    b.AddTrigger("wave");
    b.AddLayer("Base Layer").AddState("Idle").Loop(true);
    auto arms = b.AddLayer("Arms");
    arms.AddState("Idle").Loop(true);
    arms.AddState("Wave");
    arms.AddTransition("Idle", "Wave").When("wave", Mode::True);
    auto controller = Build(b);
    Animator& animator = AddAnimator(*controller);

    EXPECT_EQ(animator.LayerCount(), 2);
    EXPECT_EQ(animator.GetLayerIndex("Arms"), 1);
    EXPECT_EQ(animator.GetLayerName(1), "Arms");
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, IDLE);
    EXPECT_NE(animator.GetCurrentStateInfo(1).fullPathHash, IDLE);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Idle"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Arms.Idle"));

    animator.SetTrigger("wave");
    Steps(1);
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, IDLE);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Arms.Wave"));

    // By short name, the first layer that has the state wins.
    animator.Play("Idle");
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Wave"));
    EXPECT_EQ(Time(animator, 0), 0.0f);
}

TEST_F(AnimatorTest, CopiesOfATemplateShareTheControllerAndRunOnTheirOwn) {
    auto controller = TurretController();
    Entity& prefab = world.CreateTemplate("turret");
    prefab.AddComponent<Animator>().controller = controller.get();

    Animator& a = *world.Copy(prefab).GetComponent<Animator>();
    Animator& b = *world.Copy(prefab).GetComponent<Animator>();
    EXPECT_EQ(a.controller.TryGet(), controller.get());
    EXPECT_EQ(b.controller.TryGet(), controller.get());

    a.SetTrigger("unfold");
    a.SetFloat("deploySpeed", 2.0f);
    Steps(3);
    EXPECT_EQ(Current(a), "Deployed");
    EXPECT_EQ(Current(b), "Idle");
    EXPECT_EQ(b.GetFloat("deploySpeed"), 1.0f);
}

TEST_F(AnimatorTest, StartsOverOnAnotherControllerAndStopsWhenItsControllerIsGone) {
    auto turret = TurretController();
    AnimatorControllerBuilder other("Door");
    other.AddLayer("Base Layer").AddState("Shut");
    auto door = Build(other);

    Animator& animator = AddAnimator(*turret);
    animator.Play(DEPLOYED, 0);
    animator.SetTrigger("open");
    animator.controller = door.get();
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Base Layer.Shut"));
    // A misuse already reported is reported again on the new controller.
    animator.SetTrigger("open");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>(2, "Animator parameter 'open' does not exist"));
    log.Clear();
    animator.controller = turret.get();
    EXPECT_EQ(Current(animator), "Idle");

    turret.reset();
    Steps(2);
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, 0);
    animator.SetTrigger("unfold");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Animator has no controller"}));
}

}  // namespace
}  // namespace platform
