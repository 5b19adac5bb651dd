// The 2D step: the proxies brought up to date, Box2D's step (in sub-steps
// when a body would move farther than Box2D allows in one), the moved bodies'
// poses written back to their transforms, then the trigger pairs (each
// trigger asks the broadphase what it overlaps, compared with the pairs of
// the last step) and the contacts that began, sorted by the pairs'
// InstanceIds and delivered.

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

constexpr std::string_view BAD_STEP =
    "Physics2D.Step: the step length must be finite and not negative; the step is skipped.";
constexpr std::string_view NESTED_STEP =
    "Physics2D.Step was called during a physics step; the call is ignored.";
constexpr std::string_view BAD_GRAVITY =
    "Physics2D gravity must be finite; the gravity is left unchanged.";
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

}  // namespace

// ---------------------------------------------------------------- step

Vector2 Box2DWorld::Gravity() const {
    return FromB2(world2d_.GetGravity());
}

void Box2DWorld::SetGravity(const Vector2& gravity) {
    if (!Finite(gravity)) {
        Log::Error(BAD_GRAVITY);
        return;
    }
    world2d_.SetGravity(ToB2(gravity));
}

int Box2DWorld::SubstepCount(float seconds) const {
    // The speeds were gathered by the Sync that begins every step.
    const float fastest = fastest_;
    const float fastestTurn = fastestTurn_;
    // With a margin below Box2D's caps, for the speed gained within the step.
    const float moves = std::max(fastest * seconds / (0.75f * b2_maxTranslation),
                                 fastestTurn * seconds / (0.75f * b2_maxRotation));
    if (!(moves > 1.0f)) return 1;
    return static_cast<int>(std::min(std::ceil(moves), static_cast<float>(MAX_SUBSTEPS)));
}

void Box2DWorld::Step(float seconds) {
    if (!Finite(seconds) || seconds < 0.0f) {
        Log::Error(BAD_STEP);
        return;
    }
    if (stepping_) {
        Log::Error(NESTED_STEP);
        return;
    }
    stepping_ = true;
    Sync(true);
    collisions_.clear();
    const int substeps = SubstepCount(seconds);
    for (int i = 0; i < substeps; ++i)
        world2d_.Step(seconds / static_cast<float>(substeps), VELOCITY_ITERATIONS,
                      POSITION_ITERATIONS);
    WriteBack();
    FindTriggerPairs();
    QueueNotices();
    removedSerials_.clear();
    notices_.Deliver();
    stepping_ = false;
}

void Box2DWorld::WriteBack() {
    // The moved bodies record what they write to their transforms, so the
    // next query finds them (and their own colliders) already in step; the
    // transforms they carry are queued by the moves, as for any other move.
    for (auto& owned : bodies_) {
        Body2DProxy& b = *owned;
        if (b.type == RigidbodyType2D::Static || !b.poseValid) continue;
        const b2Vec2 p = b.body->GetPosition();
        const float angle = b.body->GetAngle();
        const bool moved = p.x != b.position.x || p.y != b.position.y;
        const bool turned = angle != b.angle;
        if (!moved && !turned) continue;
        GrowBounds(*b.body);
        if (turned) {
            // Only the turn about z changes; a tilt the transform had is kept.
            const Quaternion turn =
                Quaternion::AngleAxis((angle - b.angle) * math::RAD2DEG, Vector3::Forward());
            b.transform->SetPositionAndRotation(Vector3(p.x, p.y, b.position.z), turn * b.rotation);
        } else {
            b.transform->SetPosition(Vector3(p.x, p.y, b.position.z));
        }
        b.position = b.transform->Position();
        b.rotation = b.transform->Rotation();
        b.angle = angle;
    }
}

void Box2DWorld::FindTriggerPairs() {
    foundPairs_.clear();
    const b2BroadPhase& broadPhase = world2d_.GetContactManager().m_broadPhase;
    for (auto& owned : colliders_) {
        Collider2DProxy& trigger = *owned;
        if (!trigger.isTrigger || trigger.fixture == nullptr || !trigger.Body()->IsEnabled())
            continue;
        const WorldShape2D shape = WorldShapeOf(trigger);
        b2AABB box;
        trigger.fixture->GetShape()->ComputeAABB(&box, trigger.Body()->GetTransform(), 0);
        auto visit = [&](b2Fixture& f) {
            Collider2DProxy* other = ProxyOf(&f);
            // The colliders of one entity never notify each other.
            if (other == &trigger || other->entity == trigger.entity) return;
            if (!Overlaps(box, f.GetAABB(0))) return;
            if (!ShapesOverlap(shape, WorldShapeOf(*other))) return;
            Collider2DProxy* a = &trigger;
            Collider2DProxy* b = other;
            if (b->instanceId < a->instanceId) std::swap(a, b);
            foundPairs_.push_back({a->instanceId, b->instanceId, a->serial, b->serial, a, b});
        };
        QueryCollector<decltype(visit)> collector{&broadPhase, visit};
        broadPhase.Query(&collector, box);
    }
    auto key = [](const TriggerPair& p) {
        return std::tie(p.instanceA, p.instanceB, p.serialA, p.serialB);
    };
    std::sort(foundPairs_.begin(), foundPairs_.end(),
              [&](const TriggerPair& x, const TriggerPair& y) { return key(x) < key(y); });
    // Two triggers find each other twice.
    foundPairs_.erase(
        std::unique(foundPairs_.begin(), foundPairs_.end(),
                    [&](const TriggerPair& x, const TriggerPair& y) { return key(x) == key(y); }),
        foundPairs_.end());
}

bool Box2DWorld::Removed(std::uint64_t serial) const {
    return std::binary_search(removedSerials_.begin(), removedSerials_.end(), serial);
}

void Box2DWorld::QueueNotices() {
    struct Pending {
        std::uint64_t instanceA;
        std::uint64_t instanceB;
        int order;  // enter, then collision, then leave for one pair
        std::size_t sequence;
        NoticeKind kind;
        Collider2DProxy* a;
        Collider2DProxy* b;
        Contact2DData* data;
    };
    std::vector<Pending> pending;
    std::sort(removedSerials_.begin(), removedSerials_.end());
    auto key = [](const TriggerPair& p) {
        return std::tie(p.instanceA, p.instanceB, p.serialA, p.serialB);
    };
    // Merge of the sorted lists: new pairs enter, vanished pairs leave unless a
    // side left the physics world (destroyed or deactivated: no notice).
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < triggerPairs_.size() || j < foundPairs_.size()) {
        if (j == foundPairs_.size() ||
            (i < triggerPairs_.size() && key(triggerPairs_[i]) < key(foundPairs_[j]))) {
            const TriggerPair& old = triggerPairs_[i++];
            if (Removed(old.serialA) || Removed(old.serialB)) continue;
            pending.push_back({old.instanceA, old.instanceB, 2, pending.size(),
                               NoticeKind::TriggerLeave, old.a, old.b, nullptr});
        } else if (i == triggerPairs_.size() || key(foundPairs_[j]) < key(triggerPairs_[i])) {
            const TriggerPair& now = foundPairs_[j++];
            pending.push_back({now.instanceA, now.instanceB, 0, pending.size(),
                               NoticeKind::TriggerEnter, now.a, now.b, nullptr});
        } else {
            ++i;
            ++j;
        }
    }
    triggerPairs_.swap(foundPairs_);

    for (CollisionEvent& e : collisions_)
        pending.push_back({e.a->instanceId, e.b->instanceId, 1, pending.size(),
                           NoticeKind::CollisionEnter, e.a, e.b, &e.data});
    std::sort(pending.begin(), pending.end(), [](const Pending& x, const Pending& y) {
        return std::tie(x.instanceA, x.instanceB, x.order, x.sequence) <
               std::tie(y.instanceA, y.instanceB, y.order, y.sequence);
    });
    for (Pending& n : pending) {
        switch (n.kind) {
            case NoticeKind::TriggerEnter:
                notices_.TriggerEnter(*n.a->collider, *n.b->collider);
                break;
            case NoticeKind::TriggerLeave:
                notices_.TriggerLeave(*n.a->collider, *n.b->collider);
                break;
            case NoticeKind::CollisionEnter:
                notices_.CollisionEnter(*n.a->collider, *n.b->collider, std::move(*n.data));
                break;
        }
    }
    collisions_.clear();
}

void Box2DWorld::BeginContact(b2Contact* contact) {
    Collider2DProxy* pa = ProxyOf(contact->GetFixtureA());
    Collider2DProxy* pb = ProxyOf(contact->GetFixtureB());
    if (pa == nullptr || pb == nullptr || pa->isTrigger || pb->isTrigger) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const int count = contact->GetManifold()->pointCount;
    // Box2D's normal points from A to B; ours towards the first collider.
    const bool swapped = pb->instanceId < pa->instanceId;
    if (swapped) std::swap(pa, pb);
    const b2Vec2 normal = swapped ? manifold.normal : -manifold.normal;
    CollisionEvent e{pa, pb, {}};
    e.data.contacts.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        e.data.contacts.push_back(
            ContactPoint2D{FromB2(manifold.points[k]), FromB2(normal), manifold.separations[k]});
    e.data.velocityA = FromB2(pa->Body()->GetLinearVelocity());
    e.data.velocityB = FromB2(pb->Body()->GetLinearVelocity());
    collisions_.push_back(std::move(e));
}

}  // namespace platform::detail
