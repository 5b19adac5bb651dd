/*
 * Carries out a dashboard click in two steps: OnClicked first collects the scene's tank
 * controllers into the member list, then branches on the button type. Firing and changing
 * ammunition share ForEachPlayerGun, which walks that list, so the list must be filled before it
 * is called.
 */
#include "level/zarvik_ui_dashboard_button.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/kits/camera_rig.h"
#include "platform/kits/gun_controller.h"

namespace level {

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. A tank the
// player does not drive is skipped before its gun is looked up and therefore gives no warning.
void Zarvik_UIDashboardButton::ForEachPlayerGun(void (*act)(platform::GunController&)) {
    for (const platform::Ref<platform::TankController>& ref : tankControllers) {
        platform::TankController* tank = ref.TryGet();
        if (tank == nullptr || !PlayerDrives(*tank)) continue;
        platform::GunController* gun = tank->Gun();
        if (gun == nullptr) {
            platform::Log::Warning(NO_GUN_CONTROLLER + tank->GetEntity().Name(), this);
            continue;
        }
        act(*gun);
    }
}

// The list is rebuilt at each click, so tanks added since the last one are included and removed
// ones drop out.
void Zarvik_UIDashboardButton::OnClicked() {
    tankControllers.clear();
    for (platform::TankController* tank : GetWorld().FindAll<platform::TankController>())
        tankControllers.emplace_back(tank);

    switch (_buttonType) {
        case ButtonType::Fire:
            ForEachPlayerGun([](platform::GunController& gun) { gun.Fire(); });
            break;
        case ButtonType::Start:
            for (const platform::Ref<platform::TankController>& ref : tankControllers) {
                platform::TankController* tank = ref.TryGet();
                if (tank == nullptr || !PlayerDrives(*tank)) continue;
                // Each tank toggles by its own state: with one engine running and one stopped, a
                // click stops the first and starts the second.
                if (tank->EngineRunning())
                    tank->SetEngineRunning(false);
                else
                    tank->StartEngine();
            }
            break;
        // No PlayerDrives test here. Each tank's lights are inverted separately, so a mixed group
        // stays mixed.
        case ButtonType::Headlights:
            for (const platform::Ref<platform::TankController>& ref : tankControllers)
                if (platform::TankController* tank = ref.TryGet())
                    tank->SetHeadlightsOn(!tank->HeadlightsOn());
            break;
        // Works on the first rig found and does not use the tank list.
        case ButtonType::ChangeCamera:
            if (platform::CameraRig* rig = GetWorld().FindFirst<platform::CameraRig>())
                rig->ChangeCamera();
            else
                platform::Log::Warning(NO_CAMERA_RIG, this);
            break;
        case ButtonType::ChangeAmmunation:
            ForEachPlayerGun([](platform::GunController& gun) { gun.ChangeAmmunition(); });
            break;
    }
}

}  // namespace level
