#pragma once

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace platform {

class RigidBody2D;
class TypeBuilder;
namespace detail {
struct Collider2DProxy;
class Box2DWorld;
}  // namespace detail

enum class ColliderShape2D : std::uint8_t { Circle, Box };

// Base of the 2D colliders: a shape in the entity's x-y plane that follows the
// entity's transform (position x-y, rotation about z, scale). A collider takes
// part in physics while it is enabled on an active entity.
//
// A collider on an entity with a RigidBody2D moves with that body; without one
// it stays where its transform puts it. The colliders of one entity never
// notify each other.
//
// The physics runtime picks up changes of the designer fields at its next step;
// queries made earlier in the same frame see them when they are set through the
// setters (or when OnValueChanged ran). A collider just added takes the fields
// as they are at the first query or step after it was added, so they may be
// set directly right after AddComponent.
class Collider2D : public Component {
  public:
    // ---- designer fields ----
    // Centre of the shape in the entity's local x-y plane (scaled with the entity).
    Vector2 offset{0.0f, 0.0f};
    // A trigger reports overlaps (enter and leave) and blocks nothing.
    bool isTrigger = false;

    static void Describe(TypeBuilder& t);

    virtual ColliderShape2D Shape() const = 0;

    void SetOffset(const Vector2& value);
    void SetIsTrigger(bool value);

    // The RigidBody2D this collider moves with (the one on its entity), or null.
    RigidBody2D* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged() override;

  protected:
    // Tells the physics runtime to compare this collider's fields again before the next query.
    void MarkChanged();

  private:
    friend class Physics2D;
    friend class detail::Box2DWorld;
    friend struct detail::Collider2DProxy;
    detail::Collider2DProxy* proxy_ = nullptr;
};

}  // namespace platform
