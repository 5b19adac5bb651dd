#pragma once

#include "platform/physics/collider_2d.h"

namespace platform {

// A circle of `radius` around `offset`. The entity's scale multiplies the radius
// by the larger of |scale x| and |scale y|; `radius` itself is the designer's
// setting, without scale.
class CircleCollider2D : public Collider2D {
  public:
    // Above 0; anything else is logged once and takes the collider out of physics
    // until it is mended.
    float radius = 0.5f;

    static void Describe(TypeBuilder& t);

    ColliderShape2D Shape() const override { return ColliderShape2D::Circle; }

    float Radius() const { return radius; }
    void SetRadius(float value);
};

}  // namespace platform
