// The 2D queries: rays and circle overlaps walk Box2D's broadphase tree
// themselves and test our two shapes exactly (Box2D's own ray cast does not
// report a shape the ray starts in, and its overlap test adds the polygon skin
// radius). Ties go to the lower InstanceId, so that no result depends on the
// shape of the tree.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <tuple>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/functions.h"
#include "platform/physics/box2d/box2d_convert.h"
#include "platform/physics/box2d/box2d_world.h"
#include "platform/physics/box2d/shape_tests_2d.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"

namespace platform::detail {
using namespace box2d;
namespace {

constexpr std::string_view BAD_RAY =
    "Physics2D.Raycast: the origin and the direction must be finite; the ray hits nothing.";
constexpr std::string_view BAD_RAY_DISTANCE =
    "Physics2D.Raycast: the distance must not be negative or NaN; the ray hits nothing.";
constexpr std::string_view BAD_CIRCLE_CENTER =
    "Physics2D.OverlapCircle: the centre must be finite; nothing overlaps.";
constexpr std::string_view BAD_CIRCLE_RADIUS =
    "Physics2D.OverlapCircle: the radius must be finite and not negative; nothing overlaps.";

bool Prefer(float distance, std::uint64_t id, float bestDistance, std::uint64_t bestId) {
    return distance < bestDistance || (distance == bestDistance && id < bestId);
}

// The closest hit along the ray; ties go to the lower InstanceId, so the
// result does not depend on the broadphase tree's shape.
struct RayCollector {
    const b2BroadPhase* broadPhase;
    b2Vec2 origin;
    b2Vec2 direction;
    float length;
    std::uint32_t mask;
    Collider2DProxy* best = nullptr;
    ShapeRayHit2D bestHit;

    float RayCastCallback(const b2RayCastInput& input, std::int32_t proxyId) {
        auto* fp = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        Collider2DProxy* proxy = Box2DWorld::ProxyOf(fp->fixture);
        // The shape first: most boxes the walk meets miss, and the layer lives
        // in the entity, farther away in memory.
        ShapeRayHit2D hit;
        if (!RayTest(WorldShapeOf(*proxy), origin, direction, length, hit))
            return input.maxFraction;
        if ((mask & LayerMask::Of(proxy->entity->Layer()).value) == 0) return input.maxFraction;
        const float bestDistance = best != nullptr ? bestHit.distance : length;
        if (best == nullptr ||
            Prefer(hit.distance, proxy->instanceId, bestDistance, best->instanceId)) {
            best = proxy;
            bestHit = hit;
        }
        // Returning 0 would end the walk; the smallest fraction keeps visiting
        // the shapes that also hold the origin, for the tie-break.
        const float fraction = bestHit.distance / length;
        return fraction > 0.0f ? fraction : std::numeric_limits<float>::min();
    }
};
}  // namespace

// ---------------------------------------------------------------- queries

RayHit2D Box2DWorld::Raycast(const Raycast2DQuery& q) {
    if (!Finite(q.origin) || !Finite(q.direction)) {
        Log::Error(BAD_RAY);
        return {};
    }
    if (std::isnan(q.distance) || q.distance < 0.0f) {
        Log::Error(BAD_RAY_DISTANCE);
        return {};
    }
    Sync(false);
    const Vector2 direction = q.direction.Normalized();
    if (q.layerMask.value == 0 || direction == Vector2::Zero() || !hasBounds_) return {};

    const b2Vec2 origin = ToB2(q.origin);
    const b2Vec2 d = ToB2(direction);
    // The farthest corner of the bounds: no shape lies beyond it.
    const float dx = std::max(std::abs(origin.x - bounds_.lowerBound.x),
                              std::abs(origin.x - bounds_.upperBound.x));
    const float dy = std::max(std::abs(origin.y - bounds_.lowerBound.y),
                              std::abs(origin.y - bounds_.upperBound.y));
    const float reach = std::sqrt(dx * dx + dy * dy) + 1.0f;
    const float length = std::min(q.distance, reach);

    const b2BroadPhase& broadPhase = world2d_.GetContactManager().m_broadPhase;
    RayCollector collector{&broadPhase, origin, d, length, q.layerMask.value, nullptr, {}};
    const b2Vec2 end = origin + length * d;
    if (length > 0.0f && (end.x != origin.x || end.y != origin.y)) {
        b2RayCastInput input;
        input.p1 = origin;
        input.p2 = end;
        input.maxFraction = 1.0f;
        broadPhase.RayCast(&collector, input);
    } else {
        // Too short to walk: the shapes that hold the origin.
        b2AABB box;
        box.lowerBound = origin;
        box.upperBound = origin;
        auto visit = [&](b2Fixture& f) {
            Collider2DProxy* proxy = ProxyOf(&f);
            if ((q.layerMask.value & LayerMask::Of(proxy->entity->Layer()).value) == 0) return;
            ShapeRayHit2D hit;
            if (!RayTest(WorldShapeOf(*proxy), origin, d, 0.0f, hit) || !hit.inside) return;
            if (collector.best == nullptr || proxy->instanceId < collector.best->instanceId) {
                collector.best = proxy;
                collector.bestHit = hit;
            }
        };
        QueryCollector<decltype(visit)> points{&broadPhase, visit};
        broadPhase.Query(&points, box);
    }
    if (collector.best == nullptr) return {};

    RayHit2D hit;
    const ShapeRayHit2D& h = collector.bestHit;
    hit.distance = h.distance;
    hit.point = q.origin + direction * h.distance;
    hit.normal = h.inside ? -direction : FromB2(h.normal);
    hit.fraction = std::isinf(q.distance) || q.distance == 0.0f ? 0.0f : h.distance / q.distance;
    hit.collider = Ref<Collider2D>(collector.best->collider);
    hit.transform = Ref<Transform>(collector.best->transform);
    return hit;
}

std::size_t Box2DWorld::OverlapCircle(const Circle2DQuery& q, std::vector<Collider2D*>* all,
                                      Collider2D** lowest) {
    if (all != nullptr) all->clear();
    if (lowest != nullptr) *lowest = nullptr;
    if (!Finite(q.center)) {
        Log::Error(BAD_CIRCLE_CENTER);
        return 0;
    }
    if (!Finite(q.radius) || q.radius < 0.0f) {
        Log::Error(BAD_CIRCLE_RADIUS);
        return 0;
    }
    Sync(false);
    if (q.layerMask.value == 0) return 0;

    const b2Vec2 center = ToB2(q.center);
    b2AABB box;
    box.lowerBound.Set(center.x - q.radius, center.y - q.radius);
    box.upperBound.Set(center.x + q.radius, center.y + q.radius);
    const b2BroadPhase& broadPhase = world2d_.GetContactManager().m_broadPhase;
    std::size_t count = 0;
    const Collider2DProxy* best = nullptr;
    auto visit = [&](b2Fixture& f) {
        Collider2DProxy* proxy = ProxyOf(&f);
        if (!CircleOverlaps(WorldShapeOf(*proxy), center, q.radius)) return;
        if ((q.layerMask.value & LayerMask::Of(proxy->entity->Layer()).value) == 0) return;
        ++count;
        if (all != nullptr) all->push_back(proxy->collider);
        if (best == nullptr || proxy->instanceId < best->instanceId) best = proxy;
    };
    QueryCollector<decltype(visit)> collector{&broadPhase, visit};
    broadPhase.Query(&collector, box);
    if (all != nullptr && all->size() > 1)
        std::sort(all->begin(), all->end(), [](const Collider2D* a, const Collider2D* b) {
            return a->InstanceId() < b->InstanceId();
        });
    if (lowest != nullptr && best != nullptr) *lowest = best->collider;
    return count;
}

}  // namespace platform::detail
