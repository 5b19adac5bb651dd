/*
 * Answers ray and overlap questions by reducing each to a simpler case. A box is handled in its
 * own frame, where a ray is clipped against two slabs and a circle is measured from its nearest
 * point. Shape pairs go to the circle test if either is a circle, and only two boxes need
 * separating axes. No state is kept between calls.
 */
#include "platform/physics/box2d/shape_tests_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {
namespace {

// Separation of two boxes along one axis: positive when they do not meet on it.
float AxisGap(const WorldShape2D& a, const WorldShape2D& b, const b2Vec2& axis,
              const b2Vec2& between) {
    // Half the length of the box's shadow on the axis: half sides (1, 1) turned 45 degrees reach
    // about 1.41 along world x.
    auto reach = [&axis](const WorldShape2D& s) {
        return s.half.x * std::abs(b2Dot(s.q.GetXAxis(), axis)) +
               s.half.y * std::abs(b2Dot(s.q.GetYAxis(), axis));
    };
    return std::abs(b2Dot(between, axis)) - reach(a) - reach(b);
}

}  // namespace

bool RayTest(const WorldShape2D& shape, const b2Vec2& origin, const b2Vec2& direction, float length,
             ShapeRayHit2D& hit) {
    if (shape.circle) {
        const b2Vec2 s = origin - shape.center;
        const float c = b2Dot(s, s) - shape.radius * shape.radius;
        if (c <= 0.0f) {
            hit = ShapeRayHit2D{0.0f, {0.0f, 0.0f}, true};
            return true;
        }
        const float b = b2Dot(s, direction);
        if (b > 0.0f) return false;  // outside and moving away
        // From the point of closest approach, which keeps far rays precise.
        const b2Vec2 across = s - b * direction;
        // Squared half chord; negative means the line misses. With radius 1, origin 5 to the left
        // and direction +x, b = -5 and h2 = 1, so t = 4.
        const float h2 = shape.radius * shape.radius - b2Dot(across, across);
        if (h2 < 0.0f) return false;
        const float t = std::max(0.0f, -b - std::sqrt(h2));
        if (t > length) return false;
        b2Vec2 n = s + t * direction;
        n.Normalize();
        hit = ShapeRayHit2D{t, n, false};
        return true;
    }

    // Slabs in the box's own frame.
    const b2Vec2 p = b2MulT(shape.q, origin - shape.center);
    const b2Vec2 d = b2MulT(shape.q, direction);
    const float pc[2] = {p.x, p.y};
    const float dc[2] = {d.x, d.y};
    const float hc[2] = {shape.half.x, shape.half.y};
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this slab never crosses its faces, and dividing could give 0/0, so
        // position alone decides.
        if (dc[i] == 0.0f) {
            if (std::abs(pc[i]) > hc[i]) return false;
            continue;
        }
        float t1 = (-hc[i] - pc[i]) / dc[i];
        float t2 = (hc[i] - pc[i]) / dc[i];
        const float faceSign = dc[i] > 0.0f ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered gives the hit face; on an exact tie at a corner, x keeps the
        // normal.
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (leave < 0.0f) return false;
    // Leaving at or after 0 but entering no later than 0 means the origin is in the box.
    if (enter <= 0.0f || axis < 0) {
        hit = ShapeRayHit2D{0.0f, {0.0f, 0.0f}, true};
        return true;
    }
    if (enter > length) return false;
    const b2Vec2 localNormal = axis == 0 ? b2Vec2(sign, 0.0f) : b2Vec2(0.0f, sign);
    hit = ShapeRayHit2D{enter, b2Mul(shape.q, localNormal), false};
    return true;
}

bool CircleOverlaps(const WorldShape2D& shape, const b2Vec2& center, float radius) {
    if (shape.circle) {
        const float reach = shape.radius + radius;
        return b2DistanceSquared(shape.center, center) <= reach * reach;
    }
    const b2Vec2 p = b2MulT(shape.q, center - shape.center);
    // A centre inside the box clamps to itself, giving distance 0 and an overlap for any radius.
    const b2Vec2 closest(std::clamp(p.x, -shape.half.x, shape.half.x),
                         std::clamp(p.y, -shape.half.y, shape.half.y));
    return b2DistanceSquared(p, closest) <= radius * radius;
}

bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
    if (a.circle) return CircleOverlaps(b, a.center, a.radius);
    if (b.circle) return CircleOverlaps(a, b.center, b.radius);
    const b2Vec2 between = b.center - a.center;
    // Opposite sides are parallel, so two axes per box suffice; one positive gap proves the boxes
    // apart.
    for (const b2Vec2& axis : {a.q.GetXAxis(), a.q.GetYAxis(), b.q.GetXAxis(), b.q.GetYAxis()})
        if (AxisGap(a, b, axis, between) > 0.0f) return false;
    return true;
}

}  // namespace platform::detail
