#pragma once

namespace platform {

// Registers the 3D physics component types (SphereCollider, BoxCollider,
// RigidBody), so that content can create and read them by class name. Safe to
// call more than once.
void RegisterPhysicsTypes();

}  // namespace platform
