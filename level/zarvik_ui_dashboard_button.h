#pragma once

#include <vector>

#include "level/button_type.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/kits/tank_controller.h"

namespace level {

// A vehicle dashboard button: the scene binds `OnClicked` to a UI button's
// click. Each click acts on every tank controller of the scene as
// `_buttonType` says. Fire, Start and ChangeAmmunation reach only the tanks the
// player may control and no external controller drives; Headlights reaches
// every tank; ChangeCamera tells the scene's camera rig to change camera.
//
// A tank without a gun controller is skipped with NO_GUN_CONTROLLER, a scene
// without a camera rig gives NO_CAMERA_RIG (warnings, once per click and
// tank); the rest of the click still acts.
class Zarvik_UIDashboardButton : public platform::Component {
  public:
    static constexpr const char* NO_GUN_CONTROLLER =
        "Zarvik_UIDashboardButton: this tank has no gun controller: ";
    static constexpr const char* NO_CAMERA_RIG =
        "Zarvik_UIDashboardButton: the scene has no camera rig to change camera";

    ButtonType _buttonType = ButtonType::Fire;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("_buttonType", &Zarvik_UIDashboardButton::_buttonType)
            .Operation("OnClicked", &Zarvik_UIDashboardButton::OnClicked);
    }

    void OnClicked();

    // The tank controllers found by the last click.
    const std::vector<platform::Ref<platform::TankController>>& TankControllers() const {
        return tankControllers;
    }

  private:
    static bool PlayerDrives(const platform::TankController& tank) {
        return tank.CanBePlayerControlled() && !tank.IsExternallyDriven();
    }
    void ForEachPlayerGun(void (*act)(platform::GunController&));

    std::vector<platform::Ref<platform::TankController>> tankControllers;
};

}  // namespace level
