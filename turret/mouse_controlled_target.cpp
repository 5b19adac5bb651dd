/*
 * OnUpdate turns the mouse's motion into a swing of rotateTarget about the pivot; OnAfterUpdate
 * then passes the resulting position to the turret as its forced aim point and fires on a click.
 * Aiming in the later hook lets the turret get this frame's position. A missing reference skips
 * only the steps that need it.
 */
#include "turret/mouse_controlled_target.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace turret {

using platform::Vector3;

void MouseControlledTarget::Describe(platform::TypeBuilder& t) {
    t.Field("rotationPivot", &MouseControlledTarget::rotationPivot);
    t.Field("rotateTarget", &MouseControlledTarget::rotateTarget);
    t.Field("targetTurret", &MouseControlledTarget::targetTurret);
    t.Field("weapon", &MouseControlledTarget::weapon);
    t.Field("shootPoint", &MouseControlledTarget::shootPoint);
    t.Field("mouseSensivity", &MouseControlledTarget::mouseSensivity);
}

void MouseControlledTarget::OnCreate() {
    if (AbstractWeapon* w = weapon.TryGet()) {
        w->ManualInitialization();
    } else {
        platform::Log::Error(NO_WEAPON + GetEntity().Name(), this);
    }
}

void MouseControlledTarget::OnUpdate() {
    const Vector3 m = platform::Input::MousePosition();
    // Old minus new, cut to length 1: a motion of (3, 4) and one of (30, 40) both give (-0.6,
    // -0.8).
    const Vector3 d = (oldMousePosition_ - m).Normalized();
    // Stored before the early return, so motion made while a reference is missing is not replayed
    // later.
    oldMousePosition_ = m;
    platform::Transform* target = rotateTarget.TryGet();
    const platform::Transform* pivot = rotationPivot.TryGet();
    if (target == nullptr || pivot == nullptr) return;
    const float step = mouseSensivity * GetWorld().GetTime().DeltaTime();
    if (d.x != 0.0f) target->RotateAbout(pivot->Position(), {0.0f, -1.0f, 0.0f}, d.x * step);
    if (d.y != 0.0f) target->RotateAbout(pivot->Position(), {0.0f, 0.0f, 1.0f}, d.y * step);
}

void MouseControlledTarget::OnAfterUpdate() {
    SimpleTurret* turret = targetTurret.TryGet();
    const platform::Transform* target = rotateTarget.TryGet();
    if (turret != nullptr && target != nullptr) {
        turret->SetPointToShootIgnoringAllConstraints(target->Position());
        // Switched on again every frame, so turning it off elsewhere lasts only until the next
        // call.
        turret->SetShootIgnoringAllConstraints(true);
    }
    if (!platform::Input::GetMouseButtonDown(0)) return;
    AbstractWeapon* w = weapon.TryGet();
    const platform::Transform* muzzle = shootPoint.TryGet();
    if (w != nullptr && muzzle != nullptr)
        w->Shoot(platform::Ref<platform::Entity>(), muzzle->Forward(), Vector3::Zero());
}

}  // namespace turret
