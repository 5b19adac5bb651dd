// The physics step: velocities in, Bullet's step, poses out, then the notices.
//
// Trigger pairs: the triggers' bounds are looked up in the broadphase tree;
// every collider found there (a body's solids for a body) is tested exactly.
// The overlapping pairs, sorted by the colliders' InstanceIds, are merged with
// last step's: new ones enter, missing ones leave. A pair has one state per
// step, so its enter always precedes its leave. Colliders that stop taking
// part in physics (disabled, destroyed) are forgotten at once, without leave.
//
// Collision pairs: the points of Bullet's contact manifolds, mapped to collider
// pairs. A pair enters when it has a point within CONTACT_DISTANCE and had not
// entered before; it stays entered while its manifold keeps any point, so that
// a resting contact that jitters across zero does not enter again.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"

namespace platform::detail {
namespace {

constexpr const char* VELOCITY_ERROR =
    "RigidBody velocity must be finite; the last valid velocity is kept.";

// A manifold point this close (or overlapping) counts as touching.
constexpr float CONTACT_DISTANCE = 0.005f;

// The tree's upkeep when Bullet's step does not run: each step re-inserts this
// share of the leaves from the root (the rate Bullet's step gives the leaves
// that stand still), which keeps a tree of moving leaves from growing deep
// (a 1,000-turret battle: depth 69 without, 44 with it).
constexpr int REINSERTED_PERCENT = 1;
// Insertions outside a batch (TreeBroadphase builds a scene load's in one go),
// at least this many between steps, rebuild the tree top-down whenever they
// have doubled it and it has grown too deep, and once more at the step.
// Buckets of a few leaves: Bullet's default of 128 finishes each bucket
// bottom-up, at a cost cubic in its size (about 95 ms for 21,000 leaves,
// against 7 ms).
constexpr int REBUILD_AFTER_INSERTIONS = 1024;
constexpr int TOP_DOWN_BUCKET = 2;
// Every this many steps a large tree's nodes are laid out again by its shape
// (TreeBroadphase::LayOut): moves and rebalancing scatter a few each step, and
// once in 4 steps or in 64 gave the large battle the same frames.
constexpr int LAID_OUT_EVERY = 32;
// Trees of fewer leaves are not laid out again: the cache holds them.
constexpr int LAID_OUT_FROM = 4096;
// Depth beyond which a batch rebuilds the tree: a tree built by inserting
// scattered colliders stays within about 2x log2(leaves); one built from
// colliders listed in order grows far deeper.
constexpr double MAX_DEPTH_FACTOR = 3.0;

// The trigger pass walks the tree for this many triggers at a time: enough
// nodes a level for their misses to overlap, few enough for the walk's lists
// and what it finds to stay in the nearer caches.
constexpr std::uint32_t TRIGGERS_WALKED_TOGETHER = 64;

// Whether the tree is deeper than MAX_DEPTH_FACTOR x log2(leaves): a walk
// over its nodes (about 20 instructions a node, a hundredth of a rebuild),
// with a stack of its own since a degenerate tree is very deep.
bool TooDeep(const btDbvt& tree) {
    if (tree.m_root == nullptr || tree.m_leaves < 2) return false;
    const int limit = static_cast<int>(MAX_DEPTH_FACTOR * std::log2(tree.m_leaves));
    std::vector<std::pair<const btDbvtNode*, int>> stack{{tree.m_root, 1}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > limit) return true;
        if (node->isinternal()) {
            stack.emplace_back(node->childs[0], depth + 1);
            stack.emplace_back(node->childs[1], depth + 1);
        }
    }
    return false;
}

}  // namespace

void BulletWorld::Step(float seconds) {
    Sync(true);
    HandVelocities(seconds);
    const bool backendSteps = bulletBodies_ > 0 && seconds > 0.0f;
    KeepTreeBalanced(backendSteps);
    if (backendSteps) {
        PlaceObjects();  // Bullet's contact work reads the objects' transforms
        dynamics_.stepSimulation(seconds, 0);
    }
    WriteBack(seconds);
    FindTriggerPairs();
    if (bulletBodies_ > 0) FindContacts();
}

// A batch of insertions (a scene load) rebuilds the tree each time it has
// doubled it, when it has grown too deep: one-by-one insertion into a tree that the batch itself
// shaped degenerates when the colliders come in order (a level listed row by row: 12 us an entity
// at 100,000 entities, against 3.9 at 10,000), while the doublings cost about two rebuilds of the
// final tree.
void BulletWorld::Inserted() {
    ++insertedSinceStep_;
    if (broadphase_.Batching()) return;  // built balanced at its end
    btDbvt& moving = broadphase_.m_sets[0];
    if (insertedSinceStep_ < static_cast<std::size_t>(REBUILD_AFTER_INSERTIONS)) return;
    if (moving.m_leaves < 2 * std::max(treeLeavesBuilt_, REBUILD_AFTER_INSERTIONS / 2)) return;
    treeLeavesBuilt_ = moving.m_leaves;
    if (TooDeep(moving)) moving.optimizeTopDown(TOP_DOWN_BUCKET);
}

void BulletWorld::KeepTreeBalanced(bool backendSteps) {
    btDbvt& moving = broadphase_.m_sets[0];
    const auto inserted = static_cast<int>(std::min<std::size_t>(insertedSinceStep_, 1u << 30));
    insertedSinceStep_ = 0;
    const int builtAt = treeLeavesBuilt_;
    treeLeavesBuilt_ = moving.m_leaves;
    // The end of a batch: once more, unless the batch's last rebuild was recent.
    if (inserted >= REBUILD_AFTER_INSERTIONS && inserted * 2 >= moving.m_leaves &&
        2 * moving.m_leaves >= 3 * builtAt && TooDeep(moving)) {
        moving.optimizeTopDown(TOP_DOWN_BUCKET);
        return;
    }
    btDbvt& fixed = broadphase_.m_sets[1];
    if (++stepsSinceLaidOut_ >= LAID_OUT_EVERY &&
        moving.m_leaves + fixed.m_leaves >= LAID_OUT_FROM) {
        stepsSinceLaidOut_ = 0;
        broadphase_.LayOut(moving);
        broadphase_.LayOut(fixed);
    }
    if (backendSteps) return;  // Bullet's own step keeps its tree
    moving.optimizeIncremental(1 + moving.m_leaves * REINSERTED_PERCENT / 100);
    if (fixed.m_leaves > 0)
        fixed.optimizeIncremental(1 + fixed.m_leaves * REINSERTED_PERCENT / 100);
}

void BulletWorld::HandVelocities(float /*seconds*/) {
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        if (b.kinematic) continue;
        RigidBody& rb = *b.rigidbody;
        if (!Finite(rb.velocity)) {
            if (!b.velocityErrorLogged) Log::Error(VELOCITY_ERROR, &rb);
            b.velocityErrorLogged = true;
            rb.velocity = b.velocity;
        } else {
            b.velocityErrorLogged = false;
        }
        if (!Same(rb.velocity, b.velocity)) {
            b.velocity = rb.velocity;
            if (b.body) b.body->setLinearVelocity(ToBt(b.velocity));
        }
        b.velocityAtStep = b.velocity;
    }
}

void BulletWorld::WriteBack(float seconds) {
    bool moved = false;
    const Vector3 gravity = Gravity();
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        if (b.kinematic) {
            b.velocityAtStep = b.body ? FromBt(b.body->getLinearVelocity()) : Vector3::Zero();
            continue;
        }
        if (!b.poseValid) continue;
        Vector3 position = b.pose.position;
        Quaternion rotation = b.pose.rotation;
        if (b.body) {
            const btTransform& t = b.body->getWorldTransform();
            position = FromBt(t.getOrigin());
            rotation = FromBt(t.getRotation()).Normalized();
            b.velocity = FromBt(b.body->getLinearVelocity());
        } else {
            // A body without solid colliders: the same semi-implicit step Bullet takes.
            if (b.useGravity) b.velocity += gravity * seconds;
            position += b.velocity * seconds;
        }
        b.rigidbody->velocity = b.velocity;
        if (Same(position, b.pose.position) && Same(rotation, b.pose.rotation)) continue;
        if (!Placeable(Pose{position, rotation, b.pose.scale})) continue;
        b.transform->SetPositionAndRotation(position, rotation);
        b.pose.position = b.transform->Position();
        b.pose.rotation = b.transform->Rotation();
        moved = true;
    }
    if (moved) {
        // Everything that moved with the bodies (their triggers, child
        // entities) is placed before the trigger pass looks.
        for (auto& owned : bodies_) {
            BodyProxy& b = *owned;
            if (b.kinematic || !b.poseValid) continue;
            if (b.body) dynamics_.updateSingleAabb(b.body.get());
            PlaceSolids(b);
        }
        // Bodies carried by a moved ancestor (a kinematic child, say) follow it
        // now rather than at the next step, so that the trigger pass and the
        // queries until then find them where their transforms are.
        SyncQueuedBodies();
        SyncQueuedColliders();
    }
    // What the bodies moved is handed over above; the next query starts afresh.
    colliderMoves_.Clear();
    bodyMoves_.Clear();
}

// The triggers' boxes are looked up in the tree a few dozen at a time, in one
// walk each (their misses overlap); the entries found name their colliders,
// whose records are then read in a pass that asks for them ahead: in a world
// larger than the cache the candidates' misses overlap instead of following
// one another.
//
// A sphere trigger first drops what its sphere cannot reach: the entry's own
// bounds (never smaller than the shapes they bound) lie farther from the
// centre than the radius, with a margin that keeps every pair the exact test
// would find.
void BulletWorld::FindTriggerPairs() {
    PurgeForgotten();
    foundPairs_.clear();
    walkedTriggers_.clear();
    triggerBoxes_.clear();
    for (ColliderProxy* trigger : triggers_) {
        if (!trigger->inPhysics || !trigger->isTrigger) continue;
        Vector3 min;
        Vector3 max;
        trigger->world.Bounds(min, max);
        triggerBoxes_.push_back(btDbvtVolume::FromMM(ToBt(min), ToBt(max)));
        const WorldShape& shape = trigger->world;
        const float reach = shape.radius * (1.0f + 1e-4f) + 1e-4f;
        walkedTriggers_.push_back({trigger, ToBt(shape.center),
                                   shape.kind == ColliderShape::Sphere ? reach * reach : -1.0f});
    }
    constexpr std::size_t AHEAD = 16;  // how far ahead in a list memory is asked for
    const auto walked = static_cast<std::uint32_t>(walkedTriggers_.size());
    for (std::uint32_t first = 0; first < walked; first += TRIGGERS_WALKED_TOGETHER) {
        const std::uint32_t count = std::min(TRIGGERS_WALKED_TOGETHER, walked - first);
        // The colliders of the entries found (a body's as its solids).
        triggerCandidates_.clear();
        broadphase_.BoxesTest(
            &triggerBoxes_[first], count, [&](std::uint32_t i, const btBroadphaseProxy* proxy) {
                const WalkedTrigger& trigger = walkedTriggers_[first + i];
                if (trigger.reachSquared >= 0.0f) {
                    float squared = 0.0f;
                    for (int axis = 0; axis < 3; ++axis) {
                        const float c = trigger.center[axis];
                        const float nearest =
                            std::clamp(c, proxy->m_aabbMin[axis], proxy->m_aabbMax[axis]);
                        squared += (nearest - c) * (nearest - c);
                    }
                    if (squared > trigger.reachSquared) return;
                }
                ForEachColliderOf(proxy, [&](ColliderProxy* p) {
                    triggerCandidates_.push_back({first + i, p});
                });
            });
        for (std::size_t k = 0; k < triggerCandidates_.size(); ++k) {
            if (k + AHEAD < triggerCandidates_.size()) {
                const char* ahead =
                    reinterpret_cast<const char*>(triggerCandidates_[k + AHEAD].second);
                __builtin_prefetch(ahead + 32);
                __builtin_prefetch(ahead + 96);
            }
            const auto& [i, other] = triggerCandidates_[k];
            ColliderProxy& trigger = *walkedTriggers_[i].trigger;
            if (!other->inPhysics || other->entity == trigger.entity) continue;
            // Two triggers find each other: the older one keeps the pair.
            if (other->isTrigger && other->instanceId < trigger.instanceId) continue;
            if (ShapesOverlap(trigger.world, other->world))
                foundPairs_.push_back(MakePair(&trigger, other));
        }
    }
    std::sort(foundPairs_.begin(), foundPairs_.end());
    // Merge with last step's pairs, in key order.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < foundPairs_.size() || j < triggerPairs_.size()) {
        if (j == triggerPairs_.size() ||
            (i < foundPairs_.size() && foundPairs_[i] < triggerPairs_[j])) {
            notices_.TriggerEnter(*foundPairs_[i].a->collider, *foundPairs_[i].b->collider);
            ++i;
        } else if (i == foundPairs_.size() || triggerPairs_[j] < foundPairs_[i]) {
            notices_.TriggerLeave(*triggerPairs_[j].a->collider, *triggerPairs_[j].b->collider);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    triggerPairs_.swap(foundPairs_);
}

ColliderProxy* BulletWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == 0) return static_cast<ColliderProxy*>(object->getUserPointer());
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->solids.size())
        return body->solids.front();
    return body->solids[static_cast<std::size_t>(childIndex)];
}

void BulletWorld::FindContacts() {
    PurgeForgotten();
    contactRecords_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            ColliderProxy* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            ColliderProxy* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0->entity == c1->entity) continue;
            const ColliderPair pair = MakePair(c0, c1);
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            if (pair.a != c0) normal = -normal;
            const Vector3 where =
                (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
            contactRecords_.push_back({pair, ContactPoint{where, normal, point.getDistance()}});
        }
    }
    std::stable_sort(
        contactRecords_.begin(), contactRecords_.end(),
        [](const ContactRecord& x, const ContactRecord& y) { return x.pair < y.pair; });
    stillTouching_.clear();
    for (std::size_t first = 0; first < contactRecords_.size();) {
        std::size_t last = first;
        bool touching = false;
        while (last < contactRecords_.size() &&
               contactRecords_[last].pair == contactRecords_[first].pair) {
            touching = touching || contactRecords_[last].point.separation <= CONTACT_DISTANCE;
            ++last;
        }
        const ColliderPair& pair = contactRecords_[first].pair;
        const bool entered = std::binary_search(touching_.begin(), touching_.end(), pair);
        if (entered) {
            stillTouching_.push_back(pair);
        } else if (touching) {
            ContactData data;
            for (std::size_t k = first; k < last; ++k)
                if (contactRecords_[k].point.separation <= CONTACT_DISTANCE)
                    data.contacts.push_back(contactRecords_[k].point);
            const auto velocityOf = [](const ColliderProxy* p) {
                return p->body != nullptr ? p->body->velocityAtStep : Vector3::Zero();
            };
            data.velocityA = velocityOf(pair.a);
            data.velocityB = velocityOf(pair.b);
            notices_.CollisionEnter(*pair.a->collider, *pair.b->collider, std::move(data));
            stillTouching_.push_back(pair);
        }
        first = last;
    }
    touching_.swap(stillTouching_);
}

}  // namespace platform::detail
