#pragma once

namespace turret {

// The turret module's set-up checks (platform/core/setup_checks.h), for tools
// such as `runner check`: a weapon without a bullet, a turret with no target
// tags, an enemy whose walk never brings it into the area of a turret that
// would take it. Safe to call more than once.
void RegisterTurretSetupChecks();

}  // namespace turret
