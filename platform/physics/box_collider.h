#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A box of `size` centred on `center`, turned with the entity and scaled with
// it (each side by the matching |scale| component).
class BoxCollider : public Collider {
  public:
    // Every side above 0; anything else is logged once and takes the collider
    // out of physics until it is mended.
    Vector3 size{1.0f, 1.0f, 1.0f};

    static void Describe(TypeBuilder& t);

    ColliderShape Shape() const override { return ColliderShape::Box; }

    const Vector3& Size() const { return size; }
    void SetSize(const Vector3& value);
};

}  // namespace platform
