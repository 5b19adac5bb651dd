#include "turret/body_controller.h"

#include "platform/core/world.h"
#include "turret/detail/aiming.h"

namespace turret {

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

void BodyController::OnCreate() {
    Transform& own = GetTransform();
    myTransform_ = own;
    parentTransform_ = own.Parent() != nullptr ? own.Parent() : &own;
    originalRotation_ = own.LocalRotation();
    lastFrameRotation_ = originalRotation_;
    const Vector3 rest = originalRotation_.EulerAngles();
    goal3D_ = detail::Between({}, 1,
                              detail::Product(detail::Turn(static_cast<double>(rest.x), 0),
                                              detail::Turn(static_cast<double>(rest.z), 2)));
    goal2D_ = detail::Between(detail::Product(detail::Turn(static_cast<double>(rest.y), 1),
                                              detail::Turn(static_cast<double>(rest.x), 0)),
                              2, {});
    yawOnlyGoal_ = rest.x == 0.0f && rest.z == 0.0f;
}

void BodyController::SetTurretActor(ITurret& actor) {
    turretActor_ = actor;
    if (actor.AutoDisableControllers()) SetEnabled(false);
}

void BodyController::OnAfterUpdate() {
    // Nothing sets the turret but the turrets themselves at their creation; a
    // controller placed without one leaves its part alone.
    ITurret* turret = turretActor_.TryGet();
    if (turret == nullptr) return;
    Step(*turret, GetWorld().GetTime().DeltaTime());
}

void BodyController::Step(ITurret& turret, float deltaTime) {
    Transform& part = GetTransform();
    // Nothing else has turned the part when it still holds exactly what the last
    // step left (the usual case); setting it again would change nothing.
    if (!detail::SameBits(part.LocalRotation(), lastFrameRotation_))
        part.SetLocalRotation(lastFrameRotation_);
    if (turret.IsIdle()) {
        if (detail::StepTowardsRest(part, originalRotation_) && turret.AutoDisableControllers())
            SetEnabled(false);
    } else {
        const bool flat = turret.GetMode() == Mode::game2D;
        const Quaternion goal = flat ? Calculate2DRotation(turret) : Calculate3DRotation(turret);
        const Quaternion turned =
            detail::TurnTowards(part.LocalRotation(), goal, turret.GetInterpolationType(),
                                deltaTime * turret.GetBaseRotationSpeed(), stepTurn_);
        if (finite_.Passes(turned, *this, "base rotation")) part.SetLocalRotation(turned);
        // About y in 3D, about z in 2D: the one angle each reading needs.
        const Quaternion& now = part.LocalRotation();
        const float reading = flat ? detail::EulerZ(now) : detail::EulerY(now);
        const float aimed = flat           ? detail::EulerZ(goal)
                            : yawOnlyGoal_ ? goalYaw_
                                           : detail::EulerY(goal);
        pointingEnemy_ = detail::WithinPointingAngle(reading, aimed, POINTING_ENEMY_ANGLE_UMBRAL);
    }
    lastFrameRotation_ = part.LocalRotation();
}

Quaternion BodyController::Calculate3DRotation(const ITurret& turret) {
    const Transform* frame = parentTransform_.TryGet();
    if (frame == nullptr) frame = &GetTransform();
    const Vector3 p = detail::InversePoint(*frame, turret.GetTargetPosition());
    const float free = detail::ToLimitFrame(detail::LookYaw(p));
    const float h = turret.ShootIgnoringAllConstraints()
                        ? free
                        : detail::ClampToLimits(free, turret.GetMinHorizontalAngle(),
                                                turret.GetMaxHorizontalAngle());
    // A yaw in [0, 360) reads back as itself.
    goalYaw_ = detail::WrapDegrees(h + 180.0f);
    // Euler(rest x, h + 180, rest z): the base holds the tilt it had at rest.
    // Unheld, the half turn comes from the direction itself (but for a target
    // straight behind, read as 180, where h + 180 is the yaw itself).
    double c = 0.0, s = 0.0;
    if (h == free && free != 0.0f && detail::LookIsRegular(p) && detail::YawGoalHalfTurn(p, c, s))
        return detail::GoalAt(goal3D_, c, s);
    return detail::GoalAt(goal3D_, h + 180.0f);
}

Quaternion BodyController::Calculate2DRotation(const ITurret& turret) const {
    const Transform& part = GetTransform();
    const Vector3 d = turret.GetTargetPosition() - part.Position();
    // The local rotation that setting the part's world up axis to d would give,
    // worked out without moving the part (world rotations are unit length, so
    // the conjugate is the inverse).
    const Quaternion world = detail::FromUpTo(d);
    const Transform* parent = part.Parent();
    Quaternion local = world;
    if (parent != nullptr) {
        const Quaternion r = parent->Rotation();
        local = Quaternion{-r.x, -r.y, -r.z, r.w} * world;
    }
    float h = detail::ToLimitFrame(detail::EulerZ(local));
    if (!turret.ShootIgnoringAllConstraints())
        h = detail::ClampToLimits(h, turret.GetMinHorizontalAngle(),
                                  turret.GetMaxHorizontalAngle());
    // Euler(rest x, rest y, h + 180).
    return detail::GoalAt(goal2D_, h + 180.0f);
}

}  // namespace turret
