/*
 * Hands the kit's four component classes to TypeRegistry, one call for each.
 */
#include "platform/kits/tank_kit.h"

#include "platform/core/reflection.h"

namespace platform {

void RegisterTankKitTypes() {
    TypeRegistry::Register<TankController>();
    TypeRegistry::Register<GunController>();
    TypeRegistry::Register<TankShell>();
    TypeRegistry::Register<CameraRig>();
}

}  // namespace platform
