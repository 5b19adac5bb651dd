#pragma once

namespace turret {

// Registers every turret component and strategy type with the TypeRegistry so
// that content can create them by class name. Safe to call more than once.
void RegisterTurretTypes();

}  // namespace turret
