#pragma once
// Exact tests on the two shapes of the 2D colliders, in world space. The
// queries and the trigger pass use these instead of Box2D's shape functions:
// Box2D's ray cast does not report a shape the ray starts in, and its overlap
// test counts the polygon skin radius as part of a box.
//
// Touching counts as overlapping everywhere (distance 0 overlaps).

#include <box2d/box2d.h>

#include "platform/physics/box2d/box2d_world.h"

namespace platform::detail {

// A circle (centre, radius) or an oriented box (centre, rotation, half sides).
struct WorldShape2D {
    bool circle = true;
    b2Vec2 center{0.0f, 0.0f};
    b2Rot q;
    b2Vec2 half{0.0f, 0.0f};
    float radius = 0.0f;
};

// The proxy's fixture as it sits now (the proxy must have a fixture). Inline:
// queries call it for every shape the broadphase walk meets.
inline WorldShape2D WorldShapeOf(const Collider2DProxy& proxy) {
    const b2Transform& xf = proxy.fixture->GetBody()->GetTransform();
    WorldShape2D s;
    s.circle = proxy.isCircle;
    s.center = b2Mul(xf, proxy.localCenter);
    s.q = xf.q;
    s.half = proxy.halfExtents;
    s.radius = proxy.radius;
    return s;
}

struct ShapeRayHit2D {
    float distance = 0.0f;  // 0 when the ray starts inside
    b2Vec2 normal{0.0f, 0.0f};
    bool inside = false;
};

// A ray from `origin` along the unit `direction`, no longer than `length`.
// Starting inside (or on the boundary) is a hit at distance 0, whose normal
// the caller sets.
bool RayTest(const WorldShape2D& shape, const b2Vec2& origin, const b2Vec2& direction, float length,
             ShapeRayHit2D& hit);

bool CircleOverlaps(const WorldShape2D& shape, const b2Vec2& center, float radius);
bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b);

}  // namespace platform::detail
