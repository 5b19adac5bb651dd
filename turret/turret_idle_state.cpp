/*
 * Act has the turret choose a target, and Reason reads the outcome from the turret rather than
 * from its own parameter. Without a SuperTurret component neither does anything.
 */
#include "turret/turret_idle_state.h"

#include "turret/super_turret.h"

namespace turret {

TurretIdleState::TurretIdleState(platform::Entity& obj)
    : FSMState(obj), turretActor(obj.GetComponent<SuperTurret>()) {
    stateID = StateID::Idle;
}

void TurretIdleState::Reason(const platform::Ref<platform::Entity>& /*target*/) {
    SuperTurret* turret = turretActor.TryGet();
    if (turret == nullptr) return;
    // The forced-aim switch is enough by itself, so TargetInRange can be performed with no target
    // held.
    if (turret->Target() || turret->ShootIgnoringAllConstraints())
        if (FSMSystem* machine = turret->GetMachineState())
            machine->PerformTransition(Transition::TargetInRange);
}

void TurretIdleState::Act(const platform::Ref<platform::Entity>& /*target*/) {
    if (SuperTurret* turret = turretActor.TryGet()) turret->ChooseNewTarget();
}

}  // namespace turret
