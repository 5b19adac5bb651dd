/*
 * Lets a test drive a real SuperTurret through fakes whose state it sets and reads directly.
 * TurretFixture::Build creates the entities with hooks deferred, fills in the turret's fields,
 * runs the caller's configure step and then releases the hooks. The Rig it returns holds raw
 * pointers into the fixture's world, so it is usable only while those entities live. Tests then
 * report targets through the Enter and Exit helpers, advance time with Step, and read the recorded
 * shots, animation calls and captured errors.
 */
#pragma once
// Test doubles of the turret's contracts and a fixture that builds a turret
// rig: a base with a body controller, cannons with controllers and muzzles,
// a weapon template and, on request, a deploy animation.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "turret/abstract_enemy.h"
#include "turret/abstract_weapon.h"
#include "turret/animation_controller_abstract.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/super_turret.h"

namespace turret::testing {

using platform::CaptureLogSink;
using platform::Entity;
using platform::LogLevel;
using platform::Ref;
using platform::Vector3;
using platform::World;

// An aiming controller whose pointing flag the test sets. While the turret is
// idle it counts `restSteps` after-frame steps and then switches itself off,
// as the real controllers do once their part is back at rest.
template <class Base>
struct FakeAim : Base {
    bool pointing = true;
    int restSteps = 0;
    // -1 means that no countdown is running; the next idle step loads restSteps.
    int stepsLeft = -1;

    bool IsPointingTarget() const override { return pointing; }
    void OnAfterUpdate() override {
        // The `this->` is required: turretActor_ belongs to a base that depends on the template
        // parameter, so the bare name would not be found.
        const ITurret* turret = this->turretActor_.TryGet();
        if (turret == nullptr || !turret->IsIdle()) {
            // Leaving idle cancels the countdown, so the next rest is counted in full again.
            stepsLeft = -1;
            return;
        }
        if (stepsLeft < 0) stepsLeft = restSteps;
        // Tests the old value, then decrements. With restSteps = 2 the idle steps see 2, 1 and 0,
        // so the third one switches off; with 0 the first one does.
        if (stepsLeft-- <= 0) {
            // Rewound before the turret is asked, so a controller that must stay enabled starts a
            // new countdown instead of running on below zero.
            stepsLeft = -1;
            if (turret->AutoDisableControllers()) this->SetEnabled(false);
        }
    }
    const Ref<ITurret>& Actor() const { return this->turretActor_; }
};
using FakeBody = FakeAim<BodyController>;
using FakeCannon = FakeAim<CannonController>;

// Records every shot with its arguments.
struct FakeWeapon : AbstractWeapon {
    struct Shot {
        // Tells the two Shoot overloads apart: false leaves position at its default, true leaves
        // target null.
        bool atPoint = false;
        Ref<Entity> target;
        Vector3 position;
        Vector3 direction;
        Vector3 offset;
    };
    std::vector<Shot> shots;
    int initializations = 0;
    // Set by the test; the copy the turret makes is ready after its initialisation.
    bool readyAfterInit = true;

    static void Describe(platform::TypeBuilder& t) {
        AbstractWeapon::Describe(t);
        t.Field("readyAfterInit", &FakeWeapon::readyAfterInit);
    }
    void ManualInitialization() override {
        // Counted rather than flagged, so that a test can notice a second initialisation.
        ++initializations;
        SetWeaponReady(readyAfterInit);
    }
    void Shoot(const Ref<Entity>& target, const Vector3& direction,
               const Vector3& offset) override {
        shots.push_back({false, target, {}, direction, offset});
    }
    void Shoot(const Vector3& position, const Vector3& direction, const Vector3& offset) override {
        shots.push_back({true, nullptr, position, direction, offset});
    }
};

// A deploy animation that moves between folded and deployed in `moveFrames`
// frames once asked, consuming requests as an animation state machine does.
struct FakeAnimation : AnimationControllerAbstract {
    enum Phase { Folded, Unfolding, Deployed, Folding };
    // The public phase can be set directly to start a test in mid-cycle; framesLeft must then be
    // set too if the phase is a moving one.
    Phase phase = Folded;
    int moveFrames = 2;
    int framesLeft = 0;
    bool running = true;
    // Requests are latched until a phase can use them. A forward request made while Folding waits,
    // and starts the next unfolding once Folded is reached.
    bool forwardRequest = false;
    bool backwardRequest = false;
    std::vector<std::string> calls;

    void PlayAnimationForward() override {
        calls.emplace_back("Forward");
        forwardRequest = true;
    }
    void PlayAnimationBackward() override {
        calls.emplace_back("Backward");
        backwardRequest = true;
    }
    // Still true after a forward request until the next running OnUpdate, because the request
    // alone does not change the phase.
    bool IsIdle() const override { return phase == Folded; }
    bool IsDeployed() const override { return phase == Deployed; }
    void Reset() override {
        calls.emplace_back("Reset");
        // Drops pending requests only. A move already under way keeps its phase and framesLeft and
        // runs to its end.
        forwardRequest = backwardRequest = false;
    }
    void Toggle(bool on) override {
        calls.emplace_back(on ? "Toggle(true)" : "Toggle(false)");
        running = on;
    }
    void SetDeployedState() override {
        calls.emplace_back("SetDeployedState");
        // Jumps past the unfolding but leaves the requests alone, so a pending backward request
        // folds the part on the next update.
        phase = Deployed;
    }
    void OnUpdate() override {
        if (!running) return;
        if (phase == Folded && forwardRequest) {
            forwardRequest = false;
            phase = Unfolding;
            // The update that starts a move does not count towards it. With moveFrames = 2, the
            // first update enters Unfolding and the third reaches Deployed.
            framesLeft = moveFrames;
        } else if (phase == Deployed && backwardRequest) {
            backwardRequest = false;
            phase = Folding;
            framesLeft = moveFrames;
        } else if ((phase == Unfolding || phase == Folding) && --framesLeft <= 0) {
            phase = phase == Unfolding ? Deployed : Folded;
        }
    }
};

// The three values are independent: life at 0 does not make the enemy dead, so a test of death
// must set `dead` itself.
struct FakeEnemy : AbstractEnemy {
    float life = 100.0f;
    int hazard = EASY;
    bool dead = false;
    bool IsDead() const override { return dead; }
    float GetLife() const override { return life; }
    int GetHazard() const override { return hazard; }
};

// The body and animation pointers stay null when their option is off. Entry i of cannons and of
// muzzles belongs to entry i of the turret's own cannons list.
struct Rig {
    SuperTurret* turret = nullptr;
    FakeBody* body = nullptr;
    std::vector<FakeCannon*> cannons;
    std::vector<platform::Transform*> muzzles;
    FakeAnimation* animation = nullptr;

    FakeWeapon* Weapon(std::size_t i) const {
        // Looks up the weapon the turret holds now, not the template. Gives null if there is none
        // or it is of another type; a bad index throws std::out_of_range.
        return dynamic_cast<FakeWeapon*>(turret->cannons.at(i).weapon.TryGet());
    }
    StateID State() const { return turret->GetMachineState()->CurrentStateID(); }
};

struct RigOptions {
    // More than four cannons need a longer cannonX, since Build reads it with at(), which throws
    // past the end.
    int cannons = 1;
    bool body = true;
    bool animation = false;
    bool weapons = true;
    // Cannon i sits at x = cannonX[i] on the base; its muzzle 1 unit ahead of it.
    std::vector<float> cannonX{-1.0f, 1.0f, 3.0f, 5.0f};
};

class TurretFixture : public ::testing::Test {
  protected:
    static constexpr double DT = 0.02;

    World world;
    CaptureLogSink log;

    // Builds the rig with hooks deferred, so that `configure` sets the designer
    // values before the turret's set-up runs (as content does).
    Rig Build(const RigOptions& options = {},
              const std::function<void(SuperTurret&)>& configure = {}) {
        Rig rig;
        Entity& gun = world.CreateTemplate("Gun");
        FakeWeapon& gunWeapon = gun.AddComponent<FakeWeapon>();
        world.BeginDeferHooks();
        Entity& root = world.CreateEntity("Turret");
        Entity& base = world.CreateEntity("Base");
        base.GetTransform().SetParent(&root.GetTransform());
        rig.turret = &root.AddComponent<SuperTurret>();
        SuperTurret& t = *rig.turret;
        // Matches the default tag of Enemy() and Plain(), so their entities qualify unless a test
        // passes another tag or configure changes the list.
        t.targetTags = {"Enemy"};
        if (options.body) {
            rig.body = &base.AddComponent<FakeBody>();
            t.bodyController = rig.body;
        }
        for (int i = 0; i < options.cannons; ++i) {
            const float x = options.cannonX.at(static_cast<std::size_t>(i));
            Entity& cannon = world.CreateEntity("Cannon" + std::to_string(i));
            cannon.GetTransform().SetParent(&base.GetTransform());
            cannon.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
            Entity& muzzle = world.CreateEntity("Muzzle" + std::to_string(i));
            muzzle.GetTransform().SetParent(&cannon.GetTransform());
            muzzle.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
            CannonInfo info;
            auto& controller = cannon.AddComponent<FakeCannon>();
            rig.cannons.push_back(&controller);
            rig.muzzles.push_back(&muzzle.GetTransform());
            info.cannonController = controller;
            info.shootPoint = muzzle.GetTransform();
            if (options.weapons) info.weaponPrefab = gunWeapon;
            // The list takes a copy, so info must be complete by this point.
            t.cannons.push_back(info);
        }
        if (options.animation) {
            rig.animation = &root.AddComponent<FakeAnimation>();
            t.animationController = rig.animation;
        }
        // Runs after the defaults above, so its values win. The check is needed because calling an
        // empty std::function throws.
        if (configure) configure(t);
        world.EndDeferHooks();
        return rig;
    }

    Entity& Enemy(const Vector3& position, float life = 100.0f, const std::string& tag = "Enemy") {
        Entity& e = world.CreateEntity("Enemy" + std::to_string(++enemyCount_));
        e.SetTag(tag);
        e.GetTransform().SetPosition(position);
        e.AddComponent<FakeEnemy>().life = life;
        return e;
    }
    // An entity with no enemy component: never dead for a turret.
    Entity& Plain(const Vector3& position, const std::string& tag = "Enemy") {
        Entity& e = world.CreateEntity("Plain" + std::to_string(++enemyCount_));
        e.SetTag(tag);
        e.GetTransform().SetPosition(position);
        return e;
    }

    // These helpers call the handlers directly, with no physics overlap involved. The area passed
    // is what distinguishes attack range from follow range, and it must be set, as it is
    // dereferenced.
    static void Enter(SuperTurret& t, Entity& e) { t.TargetEnterHandler(e, *t.attackArea); }
    static void Exit(SuperTurret& t, Entity& e) { t.TargetExitHandler(e, *t.attackArea); }
    static void EnterFollow(SuperTurret& t, Entity& e) {
        t.TargetEnterHandler(e, *t.targetingArea);
    }
    static void ExitFollow(SuperTurret& t, Entity& e) { t.TargetExitHandler(e, *t.targetingArea); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(DT);
    }

    std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

  private:
    // Shared by Enemy() and Plain(), so numbers are not reused across them: Enemy1, then Plain2.
    int enemyCount_ = 0;
};

// Returns entity pointers, not strings. Null results are kept, so the output has the list's length
// and order.
inline std::vector<Entity*> Names(const SuperTurret::TargetList& list) {
    std::vector<Entity*> out;
    for (const auto& e : list)
        out.push_back(e.TryGet());
    return out;
}

}  // namespace turret::testing
