/*
 * Fires the turret's cannons while its state machine is in the attacking state, and asks to leave
 * once there is nothing to shoot at. Entering wakes the body and cannon controllers; Reason
 * decides whether to stay, and Act shoots either at the forced point or at the target. Ordinary
 * target shots pass turret-wide tests first and per-cannon tests second. Settings and cannons are
 * read from SuperTurret through turretActor, which is looked up again in each call that needs it,
 * so a turret that is gone means no action.
 */
#include "turret/turret_attacking_state.h"

#include "platform/core/world.h"
#include "turret/super_turret.h"
#include "turret/turret_debug.h"

namespace turret {

using platform::Entity;
using platform::Ref;
using platform::Vector3;

TurretAttackingState::TurretAttackingState(Entity& npc_)
    : FSMState(npc_), turretActor(npc_.GetComponent<SuperTurret>()) {
    stateID = StateID::Attacking;
}

void TurretAttackingState::DoBeforeEntering() {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    if (BodyController* body = turret->bodyController.TryGet()) body->SetEnabled(true);
    AnimationControllerAbstract* animation = turret->animationController.TryGet();
    if (animation != nullptr && turret->disableAnimatorWhenAttacking) animation->Toggle(false);
    for (const CannonInfo& cannon : turret->cannons)
        if (CannonController* controller = cannon.cannonController.TryGet())
            controller->SetEnabled(true);
}

// The controllers woken on entering stay enabled here. disableAnimatorWhenAttacking is read anew,
// so it must keep its value during an attack, or the two animation toggles no longer pair up.
void TurretAttackingState::DoBeforeLeaving() {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    AnimationControllerAbstract* animation = turret->animationController.TryGet();
    if (animation != nullptr && turret->disableAnimatorWhenAttacking) {
        animation->Toggle(true);
        animation->SetDeployedState();
    }
}

void TurretAttackingState::Reason(const Ref<Entity>& target) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    // A forced point keeps the state going without a target.
    if (!target && !turret->ShootIgnoringAllConstraints())
        if (FSMSystem* machine = turret->GetMachineState())
            machine->PerformTransition(Transition::LostTarget);
}

void TurretAttackingState::Act(const Ref<Entity>& target) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    // The forced point wins: a held target is then neither tested nor shot at here.
    if (turret->ShootIgnoringAllConstraints()) {
        ShootAtPointIgnoringAllConstraints(turret->PointToShootIgnoringAllConstraints());
    } else if (target) {
        Shoot(target, false);
    }
}

void TurretAttackingState::ForceShot(const Ref<Entity>& newTarget) {
    Shoot(newTarget, true);
}

namespace {

// The firing axis of a cannon: forward in 3D, up in 2D.
Vector3 FiringDirection(const platform::Transform& cannon, Mode mode) {
    return mode == Mode::game2D ? cannon.Up() : cannon.Forward();
}

// A turret without a body controller cannot aim, so it never counts as pointing.
bool BodyPointing(const SuperTurret& turret) {
    const BodyController* body = turret.bodyController.TryGet();
    return body != nullptr && body->IsPointingTarget();
}

}  // namespace

void TurretAttackingState::Shoot(const Ref<Entity>& newTarget, bool forceShot) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    if (!forceShot) {
        // The readiness test runs first because it also keeps the not-ready timer and may drop the
        // target. A followed target at 15, between area radii of 10 and 20, can pass it but stops
        // at ReadyToShoot.
        if (!turret->IsTargetReady(newTarget)) return;
        if (!turret->ReadyToShoot()) return;
        if (!BodyPointing(*turret)) return;
    }
    if (turret->cannons.empty()) return;
    const VisibilityPrecissionLevel level = turret->visibilityLevel;
    // Detailed takes its offset from the ray's hit instead; a forced shot at that level casts no
    // ray and keeps the default offset.
    const bool spread =
        level == VisibilityPrecissionLevel::None || level == VisibilityPrecissionLevel::Simple;
    // The spread centre is the same for every cannon of this shot.
    bool centreKnown = false;
    Vector3 centre;
    // Index loop: a weapon's Shoot may run content that changes the array.
    for (std::size_t i = 0; i < turret->cannons.size(); ++i) {
        // A copy, because the recoil fields are read after the weapon's Shoot, when a reference
        // into a changed array could dangle.
        const CannonInfo cannon = turret->cannons[i];
        AbstractWeapon* weapon = cannon.weapon.TryGet();
        if (!forceShot && weapon != nullptr && !weapon->WeaponReady()) continue;
        // Without its controller a cannon has no firing axis and cannot fire.
        CannonController* controller = cannon.cannonController.TryGet();
        if (controller == nullptr) continue;
        Vector3 offset;
        const Vector3 direction = FiringDirection(controller->GetTransform(), turret->mode);
        if (!forceShot) {
            // Detailed asks whether this cannon's own axis meets the target or another entity with
            // a target tag. None has no ray at all and relies on the controller's pointing test.
            // Simple adds nothing here, its ray having been cast in IsTargetReady.
            if (level == VisibilityPrecissionLevel::Detailed) {
                const Vector3 origin = controller->GetTransform().Position();
                const float reach = turret->attackArea ? turret->attackArea->Radius() : 0.0f;
                if (turret->debugMode)
                    DrawDebugLine(origin, origin + direction.Normalized() * reach,
                                  platform::Color::White(),
                                  turret->GetWorld().GetTime().DeltaTime());
                if (!turret->VisibilityTest(origin, direction, reach, newTarget, offset)) continue;
            } else if (level == VisibilityPrecissionLevel::None) {
                if (!controller->IsPointingTarget()) continue;
            }
        }
        if (spread && cannon.shootPoint) {
            if (!centreKnown) {
                centre = GetCenterOfShootPoints();
                centreKnown = true;
            }
            // Two shoot points at x = -1 and x = 1 have their centre at 0 and give offsets of -1
            // and 1.
            offset = cannon.shootPoint->Position() - centre;
        }
        if (weapon != nullptr) {
            weapon->Shoot(newTarget, direction, offset);
            if (cannon.recoil && cannon.recoilAnchor)
                if (RecoilController* recoil = cannon.recoilController.TryGet())
                    recoil->DoRecoilAnimation();
        }
    }
}

// Despite the name, the body must be pointing and each weapon must be ready. What is skipped is
// target readiness, line of sight and the cannons' own pointing test. The weapon gets the point
// itself and a default offset, so no spread is applied.
void TurretAttackingState::ShootAtPointIgnoringAllConstraints(const Vector3& _point) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    if (!BodyPointing(*turret)) return;
    for (std::size_t i = 0; i < turret->cannons.size(); ++i) {
        const CannonInfo cannon = turret->cannons[i];
        AbstractWeapon* weapon = cannon.weapon.TryGet();
        if (weapon != nullptr && !weapon->WeaponReady()) continue;
        const CannonController* controller = cannon.cannonController.TryGet();
        if (weapon != nullptr && controller != nullptr)
            weapon->Shoot(_point, FiringDirection(controller->GetTransform(), turret->mode),
                          Vector3{});
        if (cannon.recoil && cannon.recoilAnchor)
            if (RecoilController* recoil = cannon.recoilController.TryGet())
                recoil->DoRecoilAnimation();
    }
}

// One missing shoot point switches the whole mean to the cannon positions, so the two kinds are
// never mixed. Points at x = 0 and x = 4 give 2.
Vector3 TurretAttackingState::GetCenterOfShootPoints() const {
    const SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return {};
    Vector3 sum;
    for (const CannonInfo& cannon : turret->cannons) {
        const platform::Transform* point = cannon.shootPoint.TryGet();
        if (point == nullptr) return GetCenterOfShootCannons();
        sum += point->Position();
    }
    if (turret->cannons.empty()) return turret->GetTransform().Position();
    return sum / static_cast<float>(turret->cannons.size());
}

Vector3 TurretAttackingState::GetCenterOfShootCannons() const {
    const SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return {};
    // Cannons without a controller are left out of the mean rather than read.
    Vector3 sum;
    std::size_t count = 0;
    for (const CannonInfo& cannon : turret->cannons) {
        if (const CannonController* controller = cannon.cannonController.TryGet()) {
            sum += controller->GetTransform().Position();
            ++count;
        }
    }
    if (count == 0) return turret->GetTransform().Position();
    // The divisor is count, not the array size: three cannons of which one lacks a controller are
    // averaged over 2.
    return sum / static_cast<float>(count);
}

}  // namespace turret
