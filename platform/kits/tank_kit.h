#pragma once
// The tank vehicle kit: a stand-in for the external kit that a game uses as it
// is. Tanks (TankController) with a gun each (GunController, firing TankShell
// copies of a template) and a camera rig (CameraRig).

#include "platform/kits/camera_rig.h"
#include "platform/kits/gun_controller.h"
#include "platform/kits/tank_controller.h"
#include "platform/kits/tank_shell.h"

namespace platform {

// Registers the kit's component types for content. Safe to call more than once.
void RegisterTankKitTypes();

}  // namespace platform
