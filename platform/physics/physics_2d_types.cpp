/*
 * Enters the concrete 2D collider and body classes in the type registry; a further component class
 * needs its own call here.
 */
#include "platform/physics/physics_2d_types.h"

#include "platform/core/reflection.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform {

void RegisterPhysics2DTypes() {
    TypeRegistry::Register<CircleCollider2D>();
    TypeRegistry::Register<BoxCollider2D>();
    TypeRegistry::Register<RigidBody2D>();
}

}  // namespace platform
