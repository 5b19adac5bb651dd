#pragma once

#include "platform/physics/collider_2d.h"

namespace platform {

// A rectangle of `size` centred on `offset`, turned with the entity about z and
// scaled with it.
class BoxCollider2D : public Collider2D {
  public:
    // Both sides above 0; anything else is logged once and takes the collider out
    // of physics until it is mended.
    Vector2 size{1.0f, 1.0f};

    static void Describe(TypeBuilder& t);

    ColliderShape2D Shape() const override { return ColliderShape2D::Box; }

    const Vector2& Size() const { return size; }
    void SetSize(const Vector2& value);
};

}  // namespace platform
