#pragma once
// Exact tests between the collider shapes in world space: the broadphase only
// finds candidates, these decide. Kept apart from the Bullet code so that the
// rules (touching counts as overlapping, a ray does not report the shape it
// starts inside) are in one place.

#include <array>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"

namespace platform::detail {

// A sphere or a box placed in the world, scale applied.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center;
    // Sphere: the radius; box: unused.
    float radius = 0.0f;
    // Box: half the sides, and the box's axes in world space.
    Vector3 halfExtents;
    std::array<Vector3, 3> axes{Vector3::Right(), Vector3::Up(), Vector3::Forward()};

    static WorldShape Sphere(const Vector3& center, float radius) {
        WorldShape s;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static WorldShape Box(const Vector3& center, const Quaternion& rotation,
                          const Vector3& halfExtents);

    // The axis-aligned bounds (a sphere's here: one per moved collider and step).
    void Bounds(Vector3& min, Vector3& max) const {
        if (kind != ColliderShape::Sphere) {
            BoxBounds(min, max);
            return;
        }
        const Vector3 extent{radius, radius, radius};
        min = center - extent;
        max = center + extent;
    }
    void BoxBounds(Vector3& min, Vector3& max) const;
    // Strictly inside (a point on the surface is outside).
    bool Contains(const Vector3& point) const;
};

// The first point of the surface along a ray from `origin` in the unit
// direction `direction` within `maxDistance`. A ray that starts inside the
// shape does not hit it; one that starts on its surface and points inwards
// hits at distance 0. The normal is the surface's outward normal.
bool RayMeetsShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                   float maxDistance, float& distance, Vector3& normal);

// Whether the sphere (center, radius >= 0) and the shape overlap or touch.
bool SphereOverlaps(const WorldShape& shape, const Vector3& center, float radius);

// Whether two shapes overlap or touch.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace platform::detail
