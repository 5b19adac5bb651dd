#pragma once
// What the example weapons, bullets, enemies and life modules need of the
// physics runtimes beyond the turret's own queries (turret_physics.h): the
// sphere collider's radius, rigid-body motion in 3D and 2D, and the contents
// of collision notices. Every function has a defined answer when the entity
// lacks the part, or when the build has no runtime of that kind.

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/math/vector3.h"

namespace turret::physics {

// The radius setting of the entity's sphere collider; false without one.
bool SphereColliderRadius(const platform::Entity& entity, float& radius);

// The velocity and mass of the entity's 3D rigid body; false without one.
bool RigidbodyMotion(const platform::Entity& entity, platform::Vector3& velocity, float& mass);

// Whether the entity has a 2D rigid body, and its velocity (z = 0; zero without one).
bool HasRigidbody2D(const platform::Entity& entity);
platform::Vector3 Velocity2D(const platform::Entity& entity);

// The entity of the other side of a collision; null when it cannot be told.
platform::Entity* OtherEntity(const platform::Collision& collision);
platform::Entity* OtherEntity(const platform::Collision2D& collision);
// The normal of the first contact point ((x, y, 0) in 2D); false without contacts.
bool FirstContactNormal(const platform::Collision& collision, platform::Vector3& normal);
bool FirstContactNormal(const platform::Collision2D& collision, platform::Vector3& normal);

}  // namespace turret::physics
