#pragma once

namespace platform {

// Registers the runtime's own component types that content names (animator,
// UI labels and buttons, the render and navigation modules' types and the tank
// vehicle kit), so that a scene file can use them before any code has touched
// them. Safe to call more than once.
void RegisterRuntimeTypes();

}  // namespace platform
