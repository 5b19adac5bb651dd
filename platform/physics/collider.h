#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace platform {

class RigidBody;
class TypeBuilder;
namespace detail {
class BulletWorld;
struct ColliderProxy;
}  // namespace detail

enum class ColliderShape : std::uint8_t { Sphere, Box };

// Base of the 3D colliders: a shape that follows the entity's transform
// (position, rotation, scale). A collider takes part in physics while it is
// enabled on an active entity.
//
// A collider on an entity with an enabled RigidBody moves with that body;
// without one it stays where its transform puts it. The colliders of one entity
// never notify each other.
//
// The physics runtime compares the designer fields again at every step;
// queries made earlier in the same frame see a change when it was made through
// a setter (or when OnValueChanged ran).
class Collider : public Component {
  public:
    // ---- designer fields ----
    // A trigger reports overlaps (enter and leave) and blocks nothing.
    bool isTrigger = false;
    // Centre of the shape in the entity's local space (scaled with the entity).
    Vector3 center{0.0f, 0.0f, 0.0f};

    static void Describe(TypeBuilder& t);

    virtual ColliderShape Shape() const = 0;

    void SetIsTrigger(bool value);
    void SetCenter(const Vector3& value);

    // The enabled RigidBody on this collider's entity, or null.
    RigidBody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged() override;

  protected:
    // Tells the physics runtime to compare this collider's fields again before the next query.
    void MarkChanged();

  private:
    friend class detail::BulletWorld;
    friend struct detail::ColliderProxy;
    friend class Physics;
    detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace platform
