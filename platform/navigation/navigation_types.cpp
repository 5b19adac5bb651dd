/*
 * Hands the agent and geometry components to the type registry, which needs their full class
 * definitions here.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/core/reflection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_geometry.h"

namespace platform {

void RegisterNavigationTypes() {
    TypeRegistry::Register<NavMeshAgent>();
    TypeRegistry::Register<NavMeshGeometry>();
}

}  // namespace platform
