#pragma once

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace platform {

class TypeBuilder;
namespace detail {
class BulletWorld;
struct BodyProxy;
}  // namespace detail

// A body that moves the colliders of its entity.
//
// A dynamic body (not kinematic) is moved by its velocity, gravity and
// contacts: each physics step integrates it and writes the resulting position
// and rotation back to the entity's transform, and the reached velocity back
// to `velocity`. Moving the transform yourself places the body there (a
// teleport) before the next step or query. A kinematic body follows its
// transform and pushes dynamic bodies aside; the physics never moves it.
//
// While the component is disabled, its entity's colliders stand still as if it
// were not there.
class RigidBody : public Component {
  public:
    // ---- designer fields ----
    // World units per second. Read by the next step (a value that is not finite
    // is refused there with a logged error) and written back after it.
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    // Above 0 for dynamic bodies; anything else is logged once and 1 is used.
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;

    static void Describe(TypeBuilder& t);

    const Vector3& Velocity() const { return velocity; }
    // A value that is not finite is refused with a logged error.
    void SetVelocity(const Vector3& value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    void SetMass(float value);
    void SetUseGravity(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged() override;

  private:
    friend class detail::BulletWorld;
    friend struct detail::BodyProxy;
    friend class Physics;
    void MarkChanged();
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace platform
