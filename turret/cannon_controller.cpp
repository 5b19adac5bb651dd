#include "turret/cannon_controller.h"

#include "platform/core/world.h"
#include "turret/detail/aiming.h"

namespace turret {

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

void CannonController::OnCreate() {
    Transform& own = GetTransform();
    myTransform = own;
    parentTransform = own.Parent() != nullptr ? own.Parent() : &own;
    originalRotation_ = own.LocalRotation();
    lastFrameRotation_ = originalRotation_;
    const Vector3 rest = originalRotation_.EulerAngles();
    goal_ = detail::Between(detail::Turn(static_cast<double>(rest.y), 1), 0,
                            detail::Turn(static_cast<double>(rest.z), 2));
}

void CannonController::SetTurretActor(ITurret& actor) {
    turretActor_ = actor;
    if (actor.AutoDisableControllers()) SetEnabled(false);
}

void CannonController::OnAfterUpdate() {
    // As for the body: without a turret the cannon is left alone.
    ITurret* turret = turretActor_.TryGet();
    if (turret == nullptr) return;
    Step(*turret, GetWorld().GetTime().DeltaTime());
}

void CannonController::Step(ITurret& turret, float deltaTime) {
    if (turret.GetMode() == Mode::game2D) {
        // Flat cannons never turn; nothing is restored or remembered.
        pointingEnemy_ = true;
        SetEnabled(false);
        return;
    }
    Transform& part = GetTransform();
    if (!detail::SameBits(part.LocalRotation(), lastFrameRotation_))
        part.SetLocalRotation(lastFrameRotation_);
    if (turret.IsIdle()) {
        if (detail::StepTowardsRest(part, originalRotation_) && turret.AutoDisableControllers())
            SetEnabled(false);
    } else {
        // The designer may have pointed the field elsewhere; the cannon's own
        // frame stands in when what it names is gone.
        const Transform* frame = parentTransform.TryGet();
        if (frame == nullptr) frame = &part;
        const Vector3 p = detail::InversePoint(*frame, turret.GetTargetPosition());
        const float elevation = detail::LookPitch(p);
        const float free = detail::ToLimitFrame(elevation);
        const float v = turret.ShootIgnoringAllConstraints()
                            ? free
                            : detail::ClampToLimits(free, turret.GetMinVerticalAngle(),
                                                    turret.GetMaxVerticalAngle());
        // Euler(v + 180, rest y, rest z): the cannon only pitches. Unheld, the
        // half turn comes from the direction itself.
        double c = 0.0, s = 0.0;
        const Quaternion goal =
            v == free && detail::LookIsRegular(p) && detail::ElevationGoalHalfTurn(p, c, s)
                ? detail::GoalAt(goal_, c, s)
                : detail::GoalAt(goal_, v + 180.0f);
        const Quaternion turned =
            detail::TurnTowards(part.LocalRotation(), goal, turret.GetInterpolationType(),
                                deltaTime * turret.GetCannonRotationSpeed(), stepTurn_);
        if (finite_.Passes(turned, *this, "cannon rotation")) part.SetLocalRotation(turned);
        // Against the unclamped elevation: a cannon held at a limit short of
        // the target does not count as pointing.
        pointingEnemy_ = detail::WithinPointingAngle(detail::EulerX(part.LocalRotation()),
                                                     elevation, POINTING_ENEMY_ANGLE_UMBRAL);
    }
    lastFrameRotation_ = part.LocalRotation();
}

}  // namespace turret
