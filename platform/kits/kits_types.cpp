/*
 * Makes the kits' types known: components go to TypeRegistry, the settings asset goes to Assets,
 * and the tank components have their own function.
 */
#include "platform/kits/kits_types.h"

#include "platform/core/assets.h"
#include "platform/core/reflection.h"
#include "platform/kits/advert_settings.h"
#include "platform/kits/post_processing_effect.h"
#include "platform/kits/tank_kit.h"

namespace platform {

void RegisterKitsTypes() {
    TypeRegistry::Register<PostProcessingEffect>();
    Assets::RegisterType<AdvertSettings>();
    RegisterTankKitTypes();
}

}  // namespace platform
