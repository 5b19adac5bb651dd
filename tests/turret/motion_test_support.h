/*
 * Lets the aiming controllers run frame by frame in a real world while the test decides every
 * answer they get from their turret. A test calls BuildRig first, since the pointers are null
 * until then, changes the scripted turret's fields, advances with Step and reads the resulting
 * angles. The controllers reach those fields through the ITurret getters, so a change shows the
 * next time they ask.
 */
#pragma once
// A scripted ITurret and a small rig (turret root, base, one cannon) for the
// aiming and recoil tests: the test sets what the turret answers.

#include <gtest/gtest.h>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/i_turret.h"

namespace turret::testing {

using platform::Quaternion;
using platform::Vector3;

// Being a Component as well lets it live on the rig's root entity, which the world creates, so the
// fixture holds plain pointers and frees nothing.
struct ScriptedTurret : platform::Component, ITurret {
    bool idle = false;
    Vector3 target{0.0f, 0.0f, 5.0f};
    InterpolationType type = InterpolationType::LERP;
    float minV = 90.0f, maxV = 180.0f, minH = 90.0f, maxH = 270.0f;
    float baseSpeed = 100.0f, cannonSpeed = 100.0f;
    bool autoDisable = false;
    Mode mode = Mode::game3D;
    Vector3 forcedPoint;
    bool forced = false;

    bool IsIdle() const override { return idle; }
    // The forced point hides the target without overwriting it: once forced is off again, the old
    // target is answered.
    Vector3 GetTargetPosition() const override { return forced ? forcedPoint : target; }
    InterpolationType GetInterpolationType() const override { return type; }
    float GetMinVerticalAngle() const override { return minV; }
    float GetMaxVerticalAngle() const override { return maxV; }
    float GetMinHorizontalAngle() const override { return minH; }
    float GetMaxHorizontalAngle() const override { return maxH; }
    float GetBaseRotationSpeed() const override { return baseSpeed; }
    float GetCannonRotationSpeed() const override { return cannonSpeed; }
    bool AutoDisableControllers() const override { return autoDisable; }
    Mode GetMode() const override { return mode; }
    // Sets the point and the switch together; the separate setters below change one and leave the
    // other as it was.
    void SetShootingPointIgnoringAllConstraints(const Vector3& p, bool on) override {
        forcedPoint = p;
        forced = on;
    }
    Vector3 PointToShootIgnoringAllConstraints() const override { return forcedPoint; }
    // Has no effect on the answered target until forced is set.
    void SetPointToShootIgnoringAllConstraints(const Vector3& p) override { forcedPoint = p; }
    bool ShootIgnoringAllConstraints() const override { return forced; }
    void SetShootIgnoringAllConstraints(bool on) override { forced = on; }
};

class MotionFixture : public ::testing::Test {
  protected:
    static constexpr double DT = 0.02;

    platform::World world;
    platform::CaptureLogSink log;
    ScriptedTurret* turret = nullptr;
    BodyController* body = nullptr;
    CannonController* cannon = nullptr;

    // Turret root at the origin; the base on it; the cannon 1 unit above the base.
    void BuildRig(bool autoDisable = false) {
        // The cannon hangs from the base and the base from the root, so turning the base carries
        // the cannon round with it.
        platform::Entity& root = world.CreateEntity("Turret");
        turret = &root.AddComponent<ScriptedTurret>();
        turret->autoDisable = autoDisable;
        platform::Entity& base = world.CreateEntity("Base");
        base.GetTransform().SetParent(&root.GetTransform());
        body = &base.AddComponent<BodyController>();
        platform::Entity& gun = world.CreateEntity("Cannon");
        gun.GetTransform().SetParent(&base.GetTransform());
        // Set after parenting, so the height of 1 is measured from the base.
        gun.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        cannon = &gun.AddComponent<CannonController>();
        // Both controllers get the same turret before any frame runs, so the first Step already
        // has one to ask.
        body->SetTurretActor(*turret);
        cannon->SetTurretActor(*turret);
    }

    // At the default step of 0.02, 50 frames make one second of world time.
    void Step(int frames = 1, double dt = DT) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    // Both readings are local: yaw is relative to the root, and pitch leaves out the base's turn.
    float BaseYaw() const { return body->GetTransform().LocalEulerAngles().y; }
    float CannonPitch() const { return cannon->GetTransform().LocalEulerAngles().x; }
};

}  // namespace turret::testing
