// Rays and sphere overlaps: the broadphase tree is walked with the layer mask
// (each proxy's group is its layer's bit), and every candidate's shape is
// tested exactly.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"

namespace platform::detail {
namespace {

// Answers the two spatial queries of the world. Both validate their input, log an error and return
// nothing on bad values, then walk the broadphase with a callback that filters by layer and tests
// the colliders of each entry against their own world shapes. The ray callback keeps the nearest
// hit, while the sphere callback collects hits that are sorted afterwards. Neither query hands
// over queued moves itself, so the answers reflect the last sync or step.
constexpr const char* RAY_INPUT_ERROR =
    "Physics.Raycast: the origin and direction must be finite; the ray hits nothing.";
constexpr const char* RAY_DISTANCE_ERROR =
    "Physics.Raycast: the maximum distance must be a number of 0 or more; the ray hits nothing.";
constexpr const char* OVERLAP_CENTER_ERROR =
    "Physics.OverlapSphere: the centre must be finite; nothing is found.";
constexpr const char* OVERLAP_RADIUS_ERROR =
    "Physics.OverlapSphere: the radius must be a finite number of 0 or more; nothing is found.";

// How far a ray without length limit goes: to where it leaves the bounds of
// everything in the broadphase (a little beyond), or nowhere when it misses them.
float ReachInBounds(const btDbvtBroadphase& broadphase, const Vector3& origin,
                    const Vector3& direction) {
    // Clips the ray against the bounds one axis at a time. With x bounds 2 to 10 and origin 0,
    // direction +1 gives 2 and 10, so the reach is 11; direction -1 gives -10 and -2, and since
    // tNear starts at 0 the box behind is a miss.
    btVector3 min;
    btVector3 max;
    broadphase.getBroadphaseAabb(min, max);
    float tNear = 0.0f;
    float tFar = math::INFINITY_F;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i];
        const float d = direction[i];
        // Parallel to this pair of planes: dividing would blow up, so the origin must already lie
        // between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < min[i] || o > max[i]) return -1.0f;
            continue;
        }
        float t1 = (min[i] - o) / d;
        float t2 = (max[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = math::Max(tNear, t1);
        tFar = math::Min(tFar, t2);
        if (tNear > tFar) return -1.0f;
    }
    return tFar + 1.0f;
}

// best starts as the ray's length and shrinks to each accepted hit, so it is both the limit given
// to the exact test and the result.
struct RayCallback final : btBroadphaseRayCallback {
    Vector3 origin;
    Vector3 direction;
    int mask = 0;
    float best = 0.0f;
    Vector3 normal;
    ColliderProxy* hit = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        // Compared with 0 because layer 31's bit is the sign bit and makes the result negative.
        if ((proxy->m_collisionFilterGroup & mask) == 0) return true;
        ForEachColliderOf(proxy, [this](ColliderProxy* p) { Test(*p); });
        return true;
    }

    void Test(ColliderProxy& p) {
        float t = 0.0f;
        Vector3 n;
        // Tests p.world, not the Bullet object's transform, which PlaceCollider leaves stale until
        // PlaceObjects runs before a step.
        if (!p.inPhysics || !RayMeetsShape(p.world, origin, direction, best, t, n)) return;
        // Equal distances go to the older collider, so the answer does not
        // depend on the order of the tree.
        if (hit != nullptr && (t > best || (t == best && p.instanceId > hit->instanceId))) return;
        best = t;
        normal = n;
        hit = &p;
    }
};

struct SphereCallback final : btBroadphaseAabbCallback {
    Vector3 center;
    float radius = 0.0f;
    int mask = 0;
    std::vector<ColliderProxy*>* found = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & mask) == 0) return true;
        ForEachColliderOf(proxy, [this](ColliderProxy* p) { Test(p); });
        return true;
    }

    void Test(ColliderProxy* p) {
        if (p->inPhysics && SphereOverlaps(p->world, center, radius)) found->push_back(p);
    }
};

}  // namespace

RayHit BulletWorld::Raycast(const RaycastQuery& query) {
    if (!Finite(query.origin) || !Finite(query.direction)) {
        Log::Error(RAY_INPUT_ERROR);
        return {};
    }
    // NaN needs its own check, as it compares false with 0; infinity is accepted and resolved
    // below.
    if (std::isnan(query.maxDistance) || query.maxDistance < 0.0f) {
        Log::Error(RAY_DISTANCE_ERROR);
        return {};
    }
    // A direction of length exactly 1 is what normalising it would give.
    const Vector3 direction =
        query.direction.SqrMagnitude() == 1.0f ? query.direction : query.direction.Normalized();
    if (direction == Vector3::Zero() || query.layerMask.value == 0 || query.maxDistance == 0.0f)
        return {};
    float length = query.maxDistance;
    // An infinite length would turn the end point into infinity or NaN, so it is cut to a finite
    // reach.
    if (std::isinf(length)) {
        length = ReachInBounds(broadphase_, query.origin, direction);
        if (length < 0.0f) return {};
    }
    RayCallback ray;
    ray.origin = query.origin;
    ray.direction = direction;
    ray.mask = static_cast<int>(query.layerMask.value);
    ray.best = length;
    // The tree's box test reads these fields from the callback. Direction (0, -1, 0) gives signs
    // 0, 1, 0; a zero component gets a large finite inverse, since infinity times 0 would be NaN.
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
    }
    // The tree culls bounds that start exactly at its limit; the exact test
    // holds the real one.
    const float reach = length + 0.01f + length * 1e-6f;
    ray.m_lambda_max = reach;
    const btVector3 from = ToBt(query.origin);
    const btVector3 to = ToBt(query.origin + direction * reach);
    broadphase_.rayTest(from, to, ray);
    if (ray.hit == nullptr) return {};
    RayHit hit;
    hit.distance = ray.best;
    hit.point = query.origin + direction * ray.best;
    hit.normal = ray.normal;
    hit.collider = ray.hit->collider;
    hit.transform = ray.hit->transform;
    return hit;
}

std::size_t BulletWorld::OverlapSphere(const SphereQuery& query, std::vector<Collider*>& out) {
    // Cleared before validation, so a failed query also leaves the list empty.
    out.clear();
    if (!Finite(query.center)) {
        Log::Error(OVERLAP_CENTER_ERROR);
        return 0;
    }
    // Written as a negation so that NaN is rejected too; radius 0 is allowed.
    if (!(query.radius >= 0.0f) || std::isinf(query.radius)) {
        Log::Error(OVERLAP_RADIUS_ERROR);
        return 0;
    }
    if (query.layerMask.value == 0) return 0;
    // The scratch list belongs to the world and keeps its memory between calls, so two overlaps
    // must not run on one world at once.
    std::vector<ColliderProxy*>& found = overlapScratch_;
    found.clear();
    SphereCallback sphere;
    sphere.center = query.center;
    sphere.radius = query.radius;
    sphere.mask = static_cast<int>(query.layerMask.value);
    sphere.found = &found;
    const Vector3 extent(query.radius, query.radius, query.radius);
    // The box also takes in its corners: for radius 1, (0.9, 0.9, 0.9) is inside it but about 1.56
    // from the centre, hence the exact test.
    broadphase_.aabbTest(ToBt(query.center - extent), ToBt(query.center + extent), sphere);
    // Sorting by id makes the result independent of the tree's shape.
    std::sort(found.begin(), found.end(), [](const ColliderProxy* a, const ColliderProxy* b) {
        return a->instanceId < b->instanceId;
    });
    for (ColliderProxy* p : found)
        out.push_back(p->collider);
    return out.size();
}

}  // namespace platform::detail
