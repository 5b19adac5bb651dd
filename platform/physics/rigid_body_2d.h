#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace platform {

class TypeBuilder;
template <class E>
struct EnumNames;
namespace detail {
struct Body2DProxy;
class Box2DWorld;
}  // namespace detail

// Dynamic bodies are moved by velocity, gravity and contacts; kinematic ones by
// their velocity only and push dynamic bodies aside; static ones do not move.
enum class RigidbodyType2D : std::uint8_t { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<std::pair<RigidbodyType2D, std::string_view>, 3> entries{
        {{RigidbodyType2D::Dynamic, "Dynamic"},
         {RigidbodyType2D::Kinematic, "Kinematic"},
         {RigidbodyType2D::Static, "Static"}}};
};

// A body in the x-y plane that moves the colliders of its entity. Each physics
// step integrates its velocity and writes the resulting position (x, y; z is
// kept) and rotation about z back to the entity's transform. Moving the
// transform yourself places the body there (a teleport) before the next step or
// query.
//
// While the component is disabled, its entity's colliders stand still as if it
// were not there.
class RigidBody2D : public Component {
  public:
    // ---- designer fields ----
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Above 0 for dynamic bodies; anything else is logged once and 1 is used.
    float mass = 1.0f;
    // Multiplies the world's gravity for this body.
    float gravityScale = 1.0f;
    // Keeps the body from turning about z.
    bool freezeRotation = false;

    static void Describe(TypeBuilder& t);

    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);
    void SetBodyType(RigidbodyType2D type);

    // World units per second. A value that is not finite is refused with a logged error.
    Vector2 Velocity() const;
    void SetVelocity(const Vector2& velocity);
    // Degrees per second, about z.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Where the body is in the physics world (x, y of its entity's position).
    Vector2 Position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged() override;

  private:
    friend class Physics2D;
    friend class detail::Box2DWorld;
    friend struct detail::Body2DProxy;
    detail::Body2DProxy* proxy_ = nullptr;
    // Kept while the body is not in the physics world, and handed to it when it enters.
    Vector2 velocity_{0.0f, 0.0f};
    float angularVelocity_ = 0.0f;
};

}  // namespace platform
