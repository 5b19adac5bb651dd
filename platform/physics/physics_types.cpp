/*
 * Enters the concrete 3D collider and body classes in the type registry; a further component class
 * needs its own call here.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<RigidBody>();
}

}  // namespace platform
