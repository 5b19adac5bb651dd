/*
 * Decides exactly whether spheres and oriented boxes overlap, contain a point or are met by a ray.
 * ShapesOverlap chooses by kind: a pair with a sphere goes to SphereOverlaps, two boxes go to a
 * separating-axis test. The box code works in a box's own frame, where the dot product with an
 * axis is a coordinate along that axis. No state is kept between calls.
 */
#include "platform/physics/detail/world_shape.h"

#include <cmath>

namespace platform::detail {
namespace {

float Component(const Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// The point of the box nearest to `point`, as offsets along the box's axes.
Vector3 ClosestOffsets(const WorldShape& box, const Vector3& point) {
    const Vector3 d = point - box.center;
    return {math::Clamp(Vector3::Dot(d, box.axes[0]), -box.halfExtents.x, box.halfExtents.x),
            math::Clamp(Vector3::Dot(d, box.axes[1]), -box.halfExtents.y, box.halfExtents.y),
            math::Clamp(Vector3::Dot(d, box.axes[2]), -box.halfExtents.z, box.halfExtents.z)};
}

// A point inside the box is its own nearest point, so the result is 0 up to rounding. With half
// extents of 1 around the origin, (3, 0, 0) clamps to (1, 0, 0) and gives 4.
float SqrDistanceToBox(const WorldShape& box, const Vector3& point) {
    const Vector3 c = ClosestOffsets(box, point);
    const Vector3 nearest = box.center + box.axes[0] * c.x + box.axes[1] * c.y + box.axes[2] * c.z;
    return (point - nearest).SqrMagnitude();
}

// Separating-axis test of two oriented boxes (15 axes). The small term added
// to the absolute rotation keeps near-parallel edge pairs from producing a
// zero axis that would separate everything.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float PARALLEL_EPSILON = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between a's axis i and b's axis j. Together with t it expresses b in a's
            // frame for all the tests below.
            r[i][j] = Vector3::Dot(a.axes[static_cast<std::size_t>(i)],
                                   b.axes[static_cast<std::size_t>(j)]);
            absR[i][j] = std::fabs(r[i][j]) + PARALLEL_EPSILON;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]),
                        Vector3::Dot(d, a.axes[2])};
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

    // Face axes of a, with rb as b's reach along each. Aligned cubes with half extents of 1 and
    // centres 3 apart on x separate here, as 3 exceeds about 2. The strict comparison makes
    // touching boxes overlap.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + eb[j]) return false;
    }
    // Each axis is the cross product of an edge of a and an edge of b. It is perpendicular to both
    // edges, so only the other two extents of each box count. It needs no normalising, because
    // both sides of the comparison scale with its length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

// The rotation must be of unit length, or the axes lose theirs and dot products with them stop
// being distances. Half extents are stored as given and must not be negative.
WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation,
                           const Vector3& halfExtents) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.axes = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
    return s;
}

void WorldShape::BoxBounds(Vector3& min, Vector3& max) const {
    Vector3 extent;
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds its absolute share of world axis i. A cube with half extents of 1,
        // turned 45 degrees about z, reaches about 1.414 in x and y and 1 in z.
        extent[i] = std::fabs(Component(axes[0], i)) * halfExtents.x +
                    std::fabs(Component(axes[1], i)) * halfExtents.y +
                    std::fabs(Component(axes[2], i)) * halfExtents.z;
    }
    min = center - extent;
    max = center + extent;
}

bool WorldShape::Contains(const Vector3& point) const {
    const Vector3 d = point - center;
    if (kind == ColliderShape::Sphere) return d.SqrMagnitude() < radius * radius;
    return std::fabs(Vector3::Dot(d, axes[0])) < halfExtents.x &&
           std::fabs(Vector3::Dot(d, axes[1])) < halfExtents.y &&
           std::fabs(Vector3::Dot(d, axes[2])) < halfExtents.z;
}

// Writes `distance` and `normal` only on a hit. For a unit sphere at the origin, a ray from (0, 0,
// -5) along +z has b = -5 and h2 = 1, so it hits at 5 - 1 = 4.
bool RayMeetsShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                   float maxDistance, float& distance, Vector3& normal) {
    const Vector3 m = origin - shape.center;
    if (shape.kind == ColliderShape::Sphere) {
        const float b = Vector3::Dot(m, direction);
        const float r2 = shape.radius * shape.radius;
        if (m.SqrMagnitude() < r2) return false;  // starts inside
        if (b > 0.0f) return false;               // outside and pointing away
        // From the ray's point nearest the centre, not from b * b - c: far from
        // the origin that difference loses the radius to rounding.
        const float h2 = r2 - (m - direction * b).SqrMagnitude();
        if (h2 < 0.0f) return false;
        // Rounding can push a start on the surface slightly below 0.
        const float t = math::Max(0.0f, -b - std::sqrt(h2));
        if (t > maxDistance) return false;
        distance = t;
        normal = (m + direction * t).Normalized();
        // A hit point at the centre, as with a radius of 0, has no outward direction, so the
        // normal faces back along the ray.
        if (normal == Vector3::Zero()) normal = -direction;
        return true;
    }
    // Slabs along the box's axes.
    float tNear = math::NEGATIVE_INFINITY_F;
    float tFar = math::INFINITY_F;
    int entryAxis = -1;
    float entrySign = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const Vector3& axis = shape.axes[static_cast<std::size_t>(i)];
        const float h = Component(shape.halfExtents, i);
        const float o = Vector3::Dot(m, axis);
        const float d = Vector3::Dot(direction, axis);
        if (std::fabs(o) >= h) inside = false;
        // A ray parallel to this slab never crosses its faces, and dividing by d could give 0 / 0.
        // It misses if it runs outside the slab; otherwise the other axes decide.
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered gives the hit face. From (-3, 0, 0) along +x into half extents of
        // 1, t1 is 2 and the normal is -x. On a tie the earlier axis stays.
        if (t1 > tNear) {
            tNear = t1;
            entryAxis = i;
            entrySign = d > 0.0f ? -1.0f : 1.0f;
        }
        tFar = math::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // A negative tNear means the box lies behind the start or the ray leaves from its surface. The
    // entryAxis check also guards the array index below.
    if (inside || entryAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    normal = shape.axes[static_cast<std::size_t>(entryAxis)] * entrySign;
    return true;
}

bool SphereOverlaps(const WorldShape& shape, const Vector3& center, float radius) {
    if (shape.kind == ColliderShape::Sphere) {
        const float reach = shape.radius + radius;
        return (center - shape.center).SqrMagnitude() <= reach * reach;
    }
    return SqrDistanceToBox(shape, center) <= radius * radius;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ColliderShape::Sphere) return SphereOverlaps(b, a.center, a.radius);
    if (b.kind == ColliderShape::Sphere) return SphereOverlaps(a, b.center, b.radius);
    return BoxesOverlap(a, b);
}

}  // namespace platform::detail
