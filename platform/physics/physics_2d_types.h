#pragma once

namespace platform {

// Registers the 2D physics component types (CircleCollider2D, BoxCollider2D,
// RigidBody2D), so that content can create and read them by class name. Safe to
// call more than once.
void RegisterPhysics2DTypes();

}  // namespace platform
