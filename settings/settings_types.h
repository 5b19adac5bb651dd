#pragma once

namespace settings {

// Registers every settings, menu and scene-flow component type so that content
// can create them by class name. Safe to call more than once.
void RegisterSettingsTypes();

}  // namespace settings
