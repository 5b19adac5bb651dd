/*
 * Drives the turret's deploy animation through a real animator state machine and checks which
 * state it stands in after a given number of frames. Make puts an Animator and the controller on
 * an entity, wires the names and lets the creation step run; tests then call the controller, step
 * the world and ask it, or Current, for the state. Triggers need a running machine and a step to
 * act, while SetDeployedState takes effect at once. The last test joins the controller to a
 * complete turret and records how the turret's states and the animation's states line up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_builder.h"
#include "scenes/turret_battle_scene.h"
#include "tests/turret/turret_test_support.h"
#include "turret/kinetra_animation_controller.h"

namespace turret::testing {
namespace {

using platform::Animator;
using platform::AnimatorConditionMode;
using platform::AnimatorControllerBuilder;

// The battle's deploy layer ("Base Layer": folded "Idle", "Unfold", "Deployed",
// "Fold"); a second layer holds a state that is also named "Idle".
std::unique_ptr<platform::AnimatorController> DeployController() {
    AnimatorControllerBuilder b("Turret");
    // The deploy layer goes in first and so becomes layer 0, the one Current reads.
    scenes::AddDeployLayer(b);
    auto other = b.AddLayer("Other");
    other.AddState("Rest").Loop(true);
    other.AddState("Idle").Loop(true);
    auto built = b.Build();
    // The helper returns a value, so a fatal ASSERT cannot be used here; a failed build is
    // reported and the function still returns.
    EXPECT_TRUE(built.Ok()) << built.ErrorText();
    return std::move(built.controller);
}

class DeployAnimationTest : public TurretFixture {
  protected:
    // The fixture owns the asset and the animators get a plain pointer to it, so it must stay in
    // place while a test steps them.
    std::unique_ptr<platform::AnimatorController> asset = DeployController();

    // Names the controller's fields as a designer would; `configure` may change them
    // before the controller's creation step.
    KinetraAnimationController& Make(
        platform::Entity& e,
        const std::function<void(KinetraAnimationController&)>& configure = {}) {
        // The creation step reads the names, the layer and the speeds, so it is held back until
        // the fields are filled and `configure` has run.
        world.BeginDeferHooks();
        auto& animator = e.AddComponent<Animator>();
        animator.controller = asset.get();
        auto& k = e.AddComponent<KinetraAnimationController>();
        k.idleStateName = "Idle";
        k.deployedStateName = "Deployed";
        k.deployTriggerName = "deploy";
        k.foldTriggerName = "fold";
        k.deploySpeedParameterName = "deploySpeed";
        k.foldSpeedParameterName = "foldSpeed";
        k.animator = animator;
        if (configure) configure(k);
        world.EndDeferHooks();
        return k;
    }
    static std::string Current(const KinetraAnimationController& k) {
        // Reads the state by its short name, independently of the hashes the controller uses for
        // IsIdle and IsDeployed. "?" means that none of the four names matched.
        const auto info = k.animator->GetCurrentStateInfo(0);
        for (const char* name : {"Idle", "Unfold", "Deployed", "Fold"})
            if (info.IsName(name)) return name;
        return "?";
    }
};

TEST_F(DeployAnimationTest, StatesAreMatchedByTheirFullPathOnLayerZero) {
    auto& k = Make(world.CreateEntity("Turret"));
    EXPECT_EQ(k.IdleHash(), platform::AnimatorHash("Base Layer.Idle"));
    EXPECT_EQ(k.DeployedHash(), platform::AnimatorHash("Base Layer.Deployed"));
    EXPECT_TRUE(k.IsIdle());
    EXPECT_FALSE(k.IsDeployed());
    // The layer's name is part of the path: the same state name elsewhere does not match.
    auto& other = Make(world.CreateEntity("Other"), [](auto& c) { c.baseLayer = "Other"; });
    // This controller looks for "Other.Idle" while layer 0 stands in "Base Layer.Idle". The
    // mismatch is not an error, it just never matches.
    EXPECT_FALSE(other.IsIdle());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DeployAnimationTest, UnfoldAndFoldPassThroughStatesThatAreNeitherFoldedNorDeployed) {
    auto& k = Make(world.CreateEntity("Turret"), [](auto& c) { c.deploySpeed = 2.0f; });
    k.PlayAnimationForward();
    // One step is enough for the trigger to be taken and the transition state to be entered.
    Step();
    EXPECT_EQ(Current(k), "Unfold");
    EXPECT_FALSE(k.IsIdle());
    EXPECT_FALSE(k.IsDeployed());
    // 0.1 s at speed 2 takes 0.05 s: three frames of 0.02.
    Step(3);
    EXPECT_TRUE(k.IsDeployed());
    k.PlayAnimationBackward();
    Step();
    EXPECT_EQ(Current(k), "Fold");
    Step(6);
    EXPECT_TRUE(k.IsIdle());
}

TEST_F(DeployAnimationTest, SpeedsReachTheMachineOnlyAtCreation) {
    auto& k = Make(world.CreateEntity("Turret"), [](auto& c) {
        c.deploySpeed = 3.0f;
        c.foldSpeed = 0.5f;
    });
    EXPECT_FLOAT_EQ(k.animator->GetFloat("deploySpeed"), 3.0f);
    EXPECT_FLOAT_EQ(k.animator->GetFloat("foldSpeed"), 0.5f);
    // Changing the field after creation has no effect: the machine's parameter keeps the 3.0 it
    // was given.
    k.deploySpeed = 9.0f;
    k.PlayAnimationForward();
    Step();
    EXPECT_FLOAT_EQ(k.animator->GetFloat("deploySpeed"), 3.0f);
}

TEST_F(DeployAnimationTest, ResetDropsATriggerThatHasNotTakenEffect) {
    auto& k = Make(world.CreateEntity("Turret"));
    k.Toggle(false);  // the machine stands still, so the trigger waits
    k.PlayAnimationForward();
    k.PlayAnimationBackward();
    Step();
    // Both triggers are still waiting after the step because the machine was off. Left in place,
    // the deploy trigger would fire once the machine runs again, and the idle check after ten
    // frames would catch it.
    k.Reset();
    EXPECT_FALSE(k.animator->GetTrigger("deploy"));
    EXPECT_FALSE(k.animator->GetTrigger("fold"));
    k.Toggle(true);
    Step(10);
    EXPECT_TRUE(k.IsIdle());
}

TEST_F(DeployAnimationTest, ToggleStopsTheMachineAndSetDeployedStateJumpsAtOnce) {
    auto& k = Make(world.CreateEntity("Turret"));
    k.Toggle(false);
    EXPECT_FALSE(k.animator->Enabled());
    // There is no Step between this call and the check: the jump works with the animator switched
    // off and shows immediately.
    k.SetDeployedState();
    EXPECT_TRUE(k.IsDeployed());
    k.Toggle(true);
    EXPECT_TRUE(k.animator->Enabled());
}

TEST_F(DeployAnimationTest, WithoutAnAnimatorItLogsOnceAndDoesNothing) {
    platform::Entity& e = world.CreateEntity("Bare");
    auto& k = e.AddComponent<KinetraAnimationController>();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            std::string(KinetraAnimationController::NO_ANIMATOR_ERROR) + "Bare"}));
    // None of these calls may crash or add a second message. Both queries answer false, so "not
    // idle" must not be read as "deployed".
    k.PlayAnimationForward();
    k.PlayAnimationBackward();
    k.Reset();
    k.Toggle(false);
    k.SetDeployedState();
    EXPECT_FALSE(k.IsIdle());
    EXPECT_FALSE(k.IsDeployed());
    EXPECT_EQ(Errors().size(), 1U);
}

// The full turret with its real controllers and this animation: deploy, attack
// with the machine switched off, return the parts to rest, fold.
TEST_F(DeployAnimationTest, TurretDeploysAttacksAndFoldsThroughTheStateMachine) {
    // Base, cannon and muzzle form a chain under the root, and the turret's references are filled
    // in before its hooks are released.
    world.BeginDeferHooks();
    Entity& root = world.CreateEntity("Turret");
    Entity& base = world.CreateEntity("Base");
    base.GetTransform().SetParent(&root.GetTransform());
    Entity& gun = world.CreateEntity("Cannon");
    gun.GetTransform().SetParent(&base.GetTransform());
    Entity& muzzle = world.CreateEntity("Muzzle");
    muzzle.GetTransform().SetParent(&gun.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    Entity& weaponTemplate = world.CreateTemplate("Gun");
    auto& weaponPrefab = weaponTemplate.AddComponent<FakeWeapon>();
    auto& t = root.AddComponent<SuperTurret>();
    t.targetTags = {"Enemy"};
    t.bodyTargetingVelocity = 60.0f;  // frame time x speed >= 1: one step to the goal
    t.cannonTargetingVelocity = 60.0f;
    t.bodyController = base.AddComponent<BodyController>();
    // The weapon is given as a template; the turret fills `cannons[0].weapon` itself, and the
    // shots are counted there later.
    CannonInfo info;
    info.cannonController = gun.AddComponent<CannonController>();
    info.shootPoint = muzzle.GetTransform();
    info.weaponPrefab = weaponPrefab;
    t.cannons.push_back(info);
    auto& k = Make(root);
    t.animationController = k;
    world.EndDeferHooks();
    Entity& enemy = Enemy({2.0f, 0.0f, 5.0f});
    Enter(t, enemy);

    std::vector<std::pair<StateID, std::string>> phases;
    bool animatorOnWhileAttacking = false;
    bool foldedBeforeRest = false;
    // Stores a pair only when it differs from the last one, so the list holds the order of phases
    // and not how many frames each took.
    const auto record = [&] {
        const std::pair<StateID, std::string> now{t.GetMachineState()->CurrentStateID(),
                                                  Current(k)};
        if (phases.empty() || phases.back() != now) phases.push_back(now);
        if (now.first == StateID::Attacking && k.animator->Enabled())
            animatorOnWhileAttacking = true;
        // Folding must wait until the body controller has finished turning the base back and is
        // switched off; otherwise the animation and the controller would both be moving the parts.
        if (now.second == "Fold" && t.bodyController->Enabled()) foldedBeforeRest = true;
    };
    for (int i = 0; i < 30; ++i) {
        Step();
        record();
    }
    // The cast to a reference throws std::bad_cast if the weapon is of another type, so a wrong
    // weapon fails the test too.
    EXPECT_GE(dynamic_cast<FakeWeapon&>(*t.cannons[0].weapon).shots.size(), 1U);
    // With its target dead the turret leaves Attacking; the next 120 frames (2.4 s) give it time
    // to return its parts, fold and go idle.
    enemy.GetComponent<FakeEnemy>()->dead = true;
    for (int i = 0; i < 120; ++i) {
        Step();
        record();
    }
    using S = StateID;
    // The unfold request takes effect in the frame that makes it: the machine
    // steps after the frame's updates.
    const std::vector<std::pair<S, std::string>> expected{{S::Idle, "Idle"},
                                                          {S::Deploying, "Unfold"},
                                                          {S::Deploying, "Deployed"},
                                                          {S::Attacking, "Deployed"},
                                                          {S::UnDeploying, "Deployed"},
                                                          {S::UnDeploying, "Fold"},
                                                          {S::UnDeploying, "Idle"},
                                                          {S::Idle, "Idle"}};
    EXPECT_EQ(phases, expected);
    EXPECT_FALSE(animatorOnWhileAttacking);
    EXPECT_FALSE(foldedBeforeRest);
    // Exact equality: the base must end at its rest rotation, not merely near it.
    EXPECT_EQ(base.GetTransform().LocalRotation(), platform::Quaternion::Identity());
    EXPECT_FALSE(t.bodyController->Enabled());
    EXPECT_FALSE(t.cannons[0].cannonController->Enabled());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace turret::testing
