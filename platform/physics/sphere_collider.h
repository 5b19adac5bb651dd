#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A sphere of `radius` around `center`. The entity's scale multiplies the
// radius by the largest of |scale x|, |scale y| and |scale z|; `radius` itself
// is the designer's setting, without scale.
class SphereCollider : public Collider {
  public:
    // Above 0; anything else is logged once and takes the collider out of
    // physics until it is mended.
    float radius = 0.5f;

    static void Describe(TypeBuilder& t);

    ColliderShape Shape() const override { return ColliderShape::Sphere; }

    float Radius() const { return radius; }
    void SetRadius(float value);
};

}  // namespace platform
