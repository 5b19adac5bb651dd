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
    part.SetLocalRotation(lastFrameRotation_);
    if (turret.IsIdle()) {
        if (detail::StepTowardsRest(part, originalRotation_) && turret.AutoDisableControllers())
            SetEnabled(false);
    } else {
        const bool flat = turret.GetMode() == Mode::game2D;
        const Quaternion goal = flat ? Calculate2DRotation(turret) : Calculate3DRotation(turret);
        part.SetLocalRotation(detail::TurnTowards(part.LocalRotation(), goal,
                                                  turret.GetInterpolationType(),
                                                  deltaTime * turret.GetBaseRotationSpeed()));
        const Vector3 reading = part.LocalEulerAngles();
        const Vector3 aimed = goal.EulerAngles();
        pointingEnemy_ = detail::WithinPointingAngle(
            flat ? reading.z : reading.y, flat ? aimed.z : aimed.y, POINTING_ENEMY_ANGLE_UMBRAL);
    }
    lastFrameRotation_ = part.LocalRotation();
}

Quaternion BodyController::Calculate3DRotation(const ITurret& turret) const {
    const Transform* frame = parentTransform_.TryGet();
    if (frame == nullptr) frame = &GetTransform();
    const Vector3 p = frame->InverseTransformPoint(turret.GetTargetPosition());
    float h = detail::ToLimitFrame(Quaternion::LookRotation(p, Vector3::Up()).EulerAngles().y);
    if (!turret.ShootIgnoringAllConstraints())
        h = detail::ClampToLimits(h, turret.GetMinHorizontalAngle(),
                                  turret.GetMaxHorizontalAngle());
    const Vector3 rest = originalRotation_.EulerAngles();
    return Quaternion::Euler(rest.x, h + 180.0f, rest.z);
}

Quaternion BodyController::Calculate2DRotation(const ITurret& turret) const {
    const Transform& part = GetTransform();
    const Vector3 d = turret.GetTargetPosition() - part.Position();
    // The local rotation that setting the part's world up axis to d would give,
    // worked out without moving the part.
    const Quaternion world = Quaternion::FromToRotation(Vector3::Up(), d);
    const Transform* parent = part.Parent();
    const Quaternion local =
        parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * world : world;
    float h = detail::ToLimitFrame(local.EulerAngles().z);
    if (!turret.ShootIgnoringAllConstraints())
        h = detail::ClampToLimits(h, turret.GetMinHorizontalAngle(),
                                  turret.GetMaxHorizontalAngle());
    const Vector3 rest = originalRotation_.EulerAngles();
    return Quaternion::Euler(rest.x, rest.y, h + 180.0f);
}

}  // namespace turret
