// One aiming step of a body and of a cannon controller (the work each does after
// every frame's updates), beside the bare rotation arithmetic a step needs: one
// point into the parent's frame, one look rotation, the Euler reads and one
// interpolation.

#include <benchmark/benchmark.h>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "turret/body_controller.h"
#include "turret/cannon_controller.h"
#include "turret/i_turret.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
using turret::InterpolationType;
using turret::Mode;

// Stands in for a real turret: what it reports is fixed, apart from three plain fields that a
// benchmark can change between steps. A controller that gets it by reference sees the new value at
// its next call.
struct BenchTurret : platform::Component, turret::ITurret {
    Vector3 target{3.0f, 2.0f, 5.0f};
    InterpolationType type = InterpolationType::SLERP;
    Mode mode = Mode::game3D;
    bool IsIdle() const override { return false; }
    Vector3 GetTargetPosition() const override { return target; }
    InterpolationType GetInterpolationType() const override { return type; }
    float GetMinVerticalAngle() const override { return 90.0f; }
    float GetMaxVerticalAngle() const override { return 180.0f; }
    float GetMinHorizontalAngle() const override { return 90.0f; }
    float GetMaxHorizontalAngle() const override { return 270.0f; }
    float GetBaseRotationSpeed() const override { return 2.0f; }
    float GetCannonRotationSpeed() const override { return 2.0f; }
    bool AutoDisableControllers() const override { return false; }
    Mode GetMode() const override { return mode; }
    // The setters discard their arguments, so the matching getters keep answering with a default
    // vector or false whatever is written.
    void SetShootingPointIgnoringAllConstraints(const Vector3&, bool) override {}
    Vector3 PointToShootIgnoringAllConstraints() const override { return {}; }
    void SetPointToShootIgnoringAllConstraints(const Vector3&) override {}
    bool ShootIgnoringAllConstraints() const override { return false; }
    void SetShootIgnoringAllConstraints(bool) override {}
};

// Builds the chain root, base, cannon in its own world. The pointers refer to components living in
// that world, so they must not outlive the rig.
struct Rig {
    platform::World world;
    BenchTurret* turret;
    turret::BodyController* body;
    turret::CannonController* cannon;
    Rig() {
        platform::Entity& root = world.CreateEntity("Turret");
        root.GetTransform().SetPosition({10.0f, 0.0f, -4.0f});
        turret = &root.AddComponent<BenchTurret>();
        platform::Entity& base = world.CreateEntity("Base");
        base.GetTransform().SetParent(&root.GetTransform());
        body = &base.AddComponent<turret::BodyController>();
        platform::Entity& gun = world.CreateEntity("Cannon");
        gun.GetTransform().SetParent(&base.GetTransform());
        // Set after the parenting, so the offset counts from the base and the cannon is carried
        // along when the base turns.
        gun.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.5f});
        cannon = &gun.AddComponent<turret::CannonController>();
        // Both controllers get the same turret, so one change of its target or type reaches
        // either.
        body->SetTurretActor(*turret);
        cannon->SetTurretActor(*turret);
    }
    // A target that keeps moving, so that every step has a turn to make.
    void Move(int i) { turret->target = {static_cast<float>(i % 17) - 8.0f, 2.0f, 5.0f}; }
};

void BM_BodyControllerStep(benchmark::State& state) {
    Rig rig;
    // The benchmark argument is cast straight to the enum, so renumbering its values changes which
    // interpolation each run measures.
    rig.turret->type = static_cast<InterpolationType>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        // With i starting at 1, x climbs from -7 to 8 at i = 16, then jumps to -8 at i = 17, so a
        // long turn comes once in 17 steps.
        rig.Move(++i);
        // Called directly, without a world step, so no other frame work enters the time.
        rig.body->Step(*rig.turret, 0.02f);
    }
    benchmark::DoNotOptimize(rig.body->LastFrameRotation());
}
BENCHMARK(BM_BodyControllerStep)->ArgName("type")->Arg(0)->Arg(1)->Arg(2);

void BM_BodyControllerStep2D(benchmark::State& state) {
    Rig rig;
    // The interpolation type stays at its SLERP default here.
    rig.turret->mode = Mode::game2D;
    int i = 0;
    for (auto _ : state) {
        rig.Move(++i);
        rig.body->Step(*rig.turret, 0.02f);
    }
    benchmark::DoNotOptimize(rig.body->LastFrameRotation());
}
BENCHMARK(BM_BodyControllerStep2D);

void BM_CannonControllerStep(benchmark::State& state) {
    Rig rig;
    rig.turret->type = static_cast<InterpolationType>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        rig.Move(++i);
        // The body is never stepped in this run, so the cannon aims from a base that stays still.
        rig.cannon->Step(*rig.turret, 0.02f);
    }
    benchmark::DoNotOptimize(rig.cannon->LastFrameRotation());
}
BENCHMARK(BM_CannonControllerStep)->ArgName("type")->Arg(0)->Arg(1)->Arg(2);

// The rotation arithmetic of one step without the component around it.
void BM_BareAimingArithmetic(benchmark::State& state) {
    Rig rig;
    const platform::Transform& parent = *rig.body->GetTransform().Parent();
    Quaternion current = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    int i = 0;
    for (auto _ : state) {
        rig.Move(++i);
        // The rig only moves the root, so this amounts to a subtraction: at i = 1 the target (-7,
        // 2, 5) becomes (-17, 2, 9).
        const Vector3 p = parent.PointToLocal(rig.turret->target);
        // Only the yaw is kept, so the target's height does not tilt the goal.
        const float y = Quaternion::LookRotation(p, Vector3::Up()).EulerAngles().y;
        const Quaternion goal = Quaternion::Euler(0.0f, y, 0.0f);
        // The result feeds the next iteration. The factor 0.04 equals the turret's speed of 2
        // times the 0.02 step.
        current = Quaternion::Slerp(current, goal, 0.04f);
        // Nothing else uses these angles, so without this the compiler could drop the conversions
        // being timed.
        benchmark::DoNotOptimize(current.EulerAngles());
        benchmark::DoNotOptimize(goal.EulerAngles());
    }
}
BENCHMARK(BM_BareAimingArithmetic);

}  // namespace
