/*
 * Fires shells by copying a template entity, and selects the ammunition name that the next copy
 * carries. Fire reads the muzzle, the name, the speed and the lifetime at the moment of the shot,
 * so changing them on the gun later leaves shells already fired as they are.
 */
#include "platform/kits/gun_controller.h"

#include "platform/core/counters.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/kits/tank_shell.h"

namespace platform {

void GunController::Describe(TypeBuilder& t) {
    t.Field("shellTemplate", &GunController::shellTemplate)
        .Field("muzzle", &GunController::muzzle)
        .Field("ammunition", &GunController::ammunition)
        .Field("currentAmmunition", &GunController::currentAmmunition)
        .Field("shellSpeed", &GunController::shellSpeed)
        .Field("shellLifetime", &GunController::shellLifetime)
        .Property("CurrentAmmunition", &GunController::CurrentAmmunition)
        .Property("ShotsFired", &GunController::ShotsFired)
        .Operation("Fire", &GunController::Fire)
        .Operation("ChangeAmmunition", &GunController::ChangeAmmunition);
}

std::string GunController::CurrentAmmunition() const {
    // An index outside the list yields an empty name, so Fire still launches a shell, only without
    // an ammunition name.
    if (currentAmmunition < 0 || static_cast<std::size_t>(currentAmmunition) >= ammunition.size())
        return {};
    return ammunition[static_cast<std::size_t>(currentAmmunition)];
}

void GunController::Fire() {
    const Entity* original = shellTemplate.TryGet();
    if (original == nullptr) {
        Log::Error(NO_SHELL_TEMPLATE + GetEntity().Name(), this);
        return;
    }
    const Transform* from = muzzle.TryGet();
    const Transform& place = from != nullptr ? *from : GetTransform();
    Entity& shell = GetWorld().Copy(*original, place.Position(), place.Rotation());
    TankShell* load = shell.GetComponent<TankShell>();
    if (load == nullptr) load = &shell.AddComponent<TankShell>();
    // Written after the copy is made, so the gun's values replace those of the template's own
    // TankShell.
    load->ammunition = CurrentAmmunition();
    load->speed = shellSpeed;
    load->lifetime = shellLifetime;
    ++shotsFired_;
    Counters::Add(SHELLS_FIRED_COUNTER);
}

void GunController::ChangeAmmunition() {
    if (ammunition.empty()) return;
    const int count = static_cast<int>(ammunition.size());
    // An index below 0, or at or past the last entry, restarts at 0: with three kinds, 1 becomes
    // 2, while 2, 7 and -4 become 0.
    currentAmmunition =
        currentAmmunition < 0 || currentAmmunition >= count - 1 ? 0 : currentAmmunition + 1;
}

}  // namespace platform
