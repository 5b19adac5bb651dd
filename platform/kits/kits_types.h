#pragma once

namespace platform {

// Registers the kits' component types (PostProcessingEffect, the tank vehicle
// kit's) and the asset type AdvertSettings (the project's "Adverts" asset), so
// that content can create them by class name. Safe to call more than once.
void RegisterKitsTypes();

}  // namespace platform
