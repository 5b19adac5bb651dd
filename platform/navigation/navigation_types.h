#pragma once

namespace platform {

// Registers the navigation module's component types (NavMeshAgent,
// NavMeshGeometry), so that content can create and read them by class name.
// Safe to call more than once.
void RegisterNavigationTypes();

}  // namespace platform
