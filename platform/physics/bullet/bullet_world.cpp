#include "platform/physics/bullet/bullet_world.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/memory_pool.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/sphere_collider.h"

namespace platform::detail {
namespace {

constexpr const char* SPHERE_RADIUS_ERROR =
    "SphereCollider radius must be a finite number above 0; the collider is left out of physics "
    "until it is mended.";
constexpr const char* BOX_SIZE_ERROR =
    "BoxCollider size must have finite sides above 0; the collider is left out of physics until "
    "it is mended.";
constexpr const char* CENTER_ERROR =
    "Collider center must be finite; the collider is left out of physics until it is mended.";
constexpr const char* COLLIDER_POSE_ERROR =
    "Collider transform is not finite; the collider is left out of physics until it is moved to "
    "a finite place.";
constexpr const char* BODY_POSE_ERROR =
    "RigidBody transform is not finite; the body is left out of physics until it is moved to a "
    "finite place.";
constexpr const char* MASS_ERROR = "RigidBody mass must be a finite number above 0; 1 is used.";
constexpr const char* SECOND_BODY_ERROR =
    "An entity can have one RigidBody only; this one is left out of physics.";

// Bullet keeps a collision margin inside box shapes; a box thinner than twice
// the default keeps a proportionally smaller one.
constexpr float BOX_MARGIN = 0.04f;

// How many components ahead the step's pass over the designer fields prefetches.
constexpr std::size_t PREFETCH_AHEAD = 8;

int LayerBit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer & 31));
}

Pose ReadPose(const Transform& t) {
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

bool SamePlace(const Pose& a, const Pose& b) {
    return Same(a.position, b.position) && Same(a.rotation, b.rotation);
}

// The designer values of `c`, a collider of the given kind (a collider's kind
// is its type's: the later reads take it from what was handed over before).
ShapeParams ReadParams(const Collider& c, ColliderShape kind) {
    ShapeParams p;
    p.kind = kind;
    if (p.kind == ColliderShape::Sphere) {
        p.extent = {static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f};
    } else {
        p.extent = static_cast<const BoxCollider&>(c).size;
    }
    p.center = c.center;
    p.isTrigger = c.isTrigger;
    return p;
}

bool SameParams(const ShapeParams& a, const ShapeParams& b) {
    return a.kind == b.kind && Same(a.extent, b.extent) && Same(a.center, b.center) &&
           a.isTrigger == b.isTrigger;
}

bool SameMass(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The proxy indexes a queue holds, in pass order. Each queued watch is read
// once for its index; the indexes are then ordered as plain numbers (through
// a bit per proxy when the queue holds a good part of them), never by
// comparing through the proxies.
template <class Proxy>
void QueuedIndexes(TransformWatchList& moves, std::vector<TransformWatch*>& scratch,
                   std::size_t count, std::vector<std::uint64_t>& bits,
                   std::vector<std::uint32_t>& out) {
    moves.Take(scratch);
    out.clear();
    for (const TransformWatch* each : scratch)
        out.push_back(static_cast<std::uint32_t>(static_cast<const Proxy*>(each)->index));
    if (out.size() < 2) return;
    if (out.size() * 16 < count) {
        std::sort(out.begin(), out.end());
        return;
    }
    bits.assign((count + 63) / 64, 0);
    for (const std::uint32_t i : out)
        bits[i >> 6] |= std::uint64_t{1} << (i & 63);
    out.clear();
    for (std::size_t word = 0; word < bits.size(); ++word) {
        for (std::uint64_t b = bits[word]; b != 0; b &= b - 1)
            out.push_back(static_cast<std::uint32_t>(word * 64 +
                                                     static_cast<std::size_t>(__builtin_ctzll(b))));
    }
}

// The world shape of the collider at `pose` (its transform's, or its body's).
// Most colliders sit at their transform's origin, which no rotation moves.
WorldShape ComputeWorld(const ShapeParams& s, const Pose& pose) {
    const bool centered = s.center.x == 0.0f && s.center.y == 0.0f && s.center.z == 0.0f;
    const Vector3 center =
        centered ? pose.position
                 : pose.position + pose.rotation * Vector3::Scale(s.center, pose.scale);
    if (s.kind == ColliderShape::Sphere)
        return WorldShape::Sphere(center, s.extent.x * MaxAbs(pose.scale));
    return WorldShape::Box(center, pose.rotation, Vector3::Scale(Abs(pose.scale), s.extent) * 0.5f);
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
    if (w.kind == ColliderShape::Sphere) return std::make_unique<btSphereShape>(w.radius);
    auto box = std::make_unique<btBoxShape>(ToBt(w.halfExtents));
    const float thinnest = math::Min(w.halfExtents.x, math::Min(w.halfExtents.y, w.halfExtents.z));
    box->setMargin(math::Min(BOX_MARGIN, thinnest * 0.5f));
    return box;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void BulletWorld::Tune(btDbvtBroadphase& broadphase) {
    // A move only updates the tree (pairs are searched by Bullet's step, tree
    // against tree, instead of at every move); a moving leaf is enlarged along
    // its motion by twice its own half size, so that steady motion rarely
    // touches the tree (measured: 1 updates the tree too often, 4 and more make
    // Bullet's own pairs of dynamic bodies fat).
    broadphase.m_deferedcollide = true;
    broadphase.m_prediction = 2.0f;
}

// Bullet's allocator is the process's: installed once, by the first world,
// unless the host asked to keep its own (Physics::PoolBackendAllocations).
// Its many small objects (collision objects, shapes, broadphase entries, tree
// nodes) then lie together by kind; blocks Bullet took before go back to the
// C allocator (memory_pool.h).
BulletWorld::PooledBackend::PooledBackend() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!poolBackend_) return;
        btAlignedAllocSetCustom(&PoolAllocateForBackend, &PoolFreeForBackend);
        btAlignedAllocSetCustomAligned(&PoolAllocateAlignedForBackend, &PoolFreeAlignedForBackend);
    });
}

BulletWorld::BulletWorld(World& world)
    : world_(world),
      dispatcher_(&configuration_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
    Tune(broadphase_);
    // Static colliders and triggers are moved by us (only when they moved);
    // Bullet updates the bounds of the bodies it moves itself.
    dynamics_.setForceUpdateAllAabbs(false);
    dynamics_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

BulletWorld::~BulletWorld() {
    for (auto& body : bodies_)
        RemoveBody(*body);
    for (auto& proxy : colliders_)
        RemoveObject(*proxy);
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const int masks = a->getBroadphaseHandle()->m_collisionFilterMask |
                      b->getBroadphaseHandle()->m_collisionFilterMask;
    if ((masks & TRIGGER_BIT) != 0) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

Collision NoticeTraits::MakeCollision(Collider& receiver, Collider& other, const ContactData& data,
                                      bool flip) {
    Collision c;
    c.collider = Ref<Collider>(other);
    c.ownCollider = Ref<Collider>(receiver);
    c.transform = Ref<Transform>(other.GetTransform());
    c.rigidbody = Ref<RigidBody>(other.AttachedRigidbody());
    c.contacts = data.contacts;
    if (flip) {
        for (ContactPoint& p : c.contacts)
            p.normal = -p.normal;
    }
    c.relativeVelocity = flip ? data.velocityA - data.velocityB : data.velocityB - data.velocityA;
    return c;
}

Vector3 BulletWorld::Gravity() const {
    return FromBt(dynamics_.getGravity());
}

void BulletWorld::SetGravity(const Vector3& gravity) {
    dynamics_.setGravity(ToBt(gravity));
}

std::size_t BulletWorld::ColliderCount() const {
    return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(),
                                                  [](const auto& p) { return p->inPhysics; }));
}

std::size_t BulletWorld::BodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->poseValid; }));
}

// ---------------------------------------------------------------- registration

BodyProxy* BulletWorld::BodyOf(const Entity& entity) const {
    // Most colliders have no body: a search that makes no list first.
    if (entity.GetComponent<RigidBody>() == nullptr) return nullptr;
    for (RigidBody* rb : entity.GetComponents<RigidBody>())
        if (rb->proxy_ != nullptr) return rb->proxy_;
    return nullptr;
}

void BulletWorld::Register(Collider& collider) {
    if (collider.proxy_ != nullptr) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &collider;
    p.entity = &collider.GetEntity();
    p.transform = &collider.GetTransform();
    p.instanceId = collider.InstanceId();
    p.layer = p.entity->Layer();
    p.params = ReadParams(collider, collider.Shape());
    p.isTrigger = p.params.isTrigger;
    p.index = static_cast<std::uint32_t>(colliders_.size());
    colliderSettings_.push_back({&collider, p.params});
    if (p.params.isTrigger) ListTrigger(p);
    p.body = BodyOf(*p.entity);
    if (p.body != nullptr) {
        p.body->colliders.push_back(&p);
        if (p.IsSolid()) p.body->needsBuild = true;
    }
    collider.proxy_ = &p;
    colliders_.push_back(std::move(owned));
    ++registeredSinceSync_;
    p.Watch(*p.transform, colliderMoves_);
    p.Queue();
    if (p.body != nullptr) p.body->Queue();
}

void BulletWorld::Unregister(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (p == nullptr) return;
    ForgetPairs(p);
    if (p->body != nullptr) {
        // The compound refers to the solid's shape: take the body out before the shape goes.
        if (p->IsSolid()) {
            RemoveBody(*p->body);
            p->body->needsBuild = true;
        }
        std::erase(p->body->colliders, p);
        std::erase(p->body->solids, p);
        p->body->Queue();
    }
    RemoveObject(*p);
    const std::size_t index = p->index;
    collider.proxy_ = nullptr;
    if (index + 1 != colliders_.size()) {
        colliders_[index] = std::move(colliders_.back());
        colliders_[index]->index = static_cast<std::uint32_t>(index);
        colliderSettings_[index] = colliderSettings_.back();
    }
    colliders_.pop_back();
    colliderSettings_.pop_back();
}

void BulletWorld::Register(RigidBody& rigidbody) {
    if (rigidbody.proxy_ != nullptr) return;
    Entity& entity = rigidbody.GetEntity();
    if (BodyOf(entity) != nullptr) {
        Log::Error(SECOND_BODY_ERROR, &rigidbody);
        return;
    }
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.rigidbody = &rigidbody;
    b.entity = &entity;
    b.transform = &entity.GetTransform();
    b.kinematic = rigidbody.isKinematic;
    b.useGravity = rigidbody.useGravity;
    b.massSetting = rigidbody.mass;
    b.velocity = Finite(rigidbody.velocity) ? rigidbody.velocity : Vector3::Zero();
    b.index = bodies_.size();
    bodySettings_.push_back({&rigidbody, b.massSetting, b.kinematic, b.useGravity});
    for (Collider* c : entity.GetComponents<Collider>()) {
        ColliderProxy* p = c->proxy_;
        if (p == nullptr) continue;
        p->body = &b;
        b.colliders.push_back(p);
        if (p->IsSolid()) RemoveObject(*p);
        p->needsBuild = true;
        p->Queue();
    }
    rigidbody.proxy_ = &b;
    bodies_.push_back(std::move(owned));
    b.Watch(*b.transform, bodyMoves_);
    b.Queue();
}

void BulletWorld::Unregister(RigidBody& rigidbody) {
    BodyProxy* b = rigidbody.proxy_;
    if (b == nullptr) return;
    RemoveBody(*b);
    for (ColliderProxy* p : b->colliders) {
        p->body = nullptr;
        p->needsBuild = true;
        p->Queue();
    }
    const std::size_t index = b->index;
    rigidbody.proxy_ = nullptr;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
        bodySettings_[index] = bodySettings_.back();
    }
    bodies_.pop_back();
    bodySettings_.pop_back();
}

void BulletWorld::ForgetPairs(ColliderProxy* proxy) {
    forgotten_.push_back(proxy->instanceId);
    UnlistTrigger(*proxy);
}

void BulletWorld::ListTrigger(ColliderProxy& p) {
    if (p.triggerSlot != ColliderProxy::NOT_LISTED) return;
    p.triggerSlot = static_cast<std::uint32_t>(triggers_.size());
    triggers_.push_back(&p);
}

void BulletWorld::UnlistTrigger(ColliderProxy& p) {
    if (p.triggerSlot == ColliderProxy::NOT_LISTED) return;
    ColliderProxy* last = triggers_.back();
    triggers_[p.triggerSlot] = last;
    last->triggerSlot = p.triggerSlot;
    triggers_.pop_back();
    p.triggerSlot = ColliderProxy::NOT_LISTED;
}

void BulletWorld::SetParams(ColliderProxy& p, const ShapeParams& params) {
    p.params = params;
    p.isTrigger = params.isTrigger;
    colliderSettings_[p.index].params = params;
    if (params.isTrigger) {
        ListTrigger(p);
    } else {
        UnlistTrigger(p);
    }
}

void BulletWorld::SetBodySettings(BodyProxy& b) {
    bodySettings_[b.index] = {b.rigidbody, b.massSetting, b.kinematic, b.useGravity};
}

void BulletWorld::PurgeForgotten() {
    if (forgotten_.empty()) return;
    std::sort(forgotten_.begin(), forgotten_.end());
    // A pair's keys are in order (keyA < keyB): a pair whose keys both lie
    // below or both above the forgotten ids names none of them. The colliders
    // that go are mostly the newest (bullets), so most pairs cost two comparisons.
    const std::uint64_t lowest = forgotten_.front();
    const std::uint64_t highest = forgotten_.back();
    const auto involves = [this, lowest, highest](const ColliderPair& pair) {
        if (pair.keyB < lowest || pair.keyA > highest) return false;
        return std::binary_search(forgotten_.begin(), forgotten_.end(), pair.keyA) ||
               std::binary_search(forgotten_.begin(), forgotten_.end(), pair.keyB);
    };
    std::erase_if(triggerPairs_, involves);
    std::erase_if(touching_, involves);
    forgotten_.clear();
}

BulletWorld::ColliderPair BulletWorld::MakePair(ColliderProxy* x, ColliderProxy* y) {
    if (y->instanceId < x->instanceId) std::swap(x, y);
    return {x->instanceId, y->instanceId, x, y};
}

// ---------------------------------------------------------------- sync

void BulletWorld::MarkChanged(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (p == nullptr) return;
    p->Queue();
    // A solid's shape or trigger flag is part of its body.
    if (p->body != nullptr) p->body->Queue();
}

void BulletWorld::MarkChanged(RigidBody& rigidbody) {
    if (rigidbody.proxy_ != nullptr) rigidbody.proxy_->Queue();
}

void BulletWorld::Sync(bool always) {
    if (!always) {
        SyncQueued();
        return;
    }
    SyncColliders();
    SyncBodies();
    colliderMoves_.Clear();
    bodyMoves_.Clear();
}

void BulletWorld::SyncQueued() {
    SyncQueuedColliders();
    SyncQueuedBodies();
}

// The queued proxies are synchronised in the order of a full pass (by index),
// so that what a partial pass hands over and logs is the same.
void BulletWorld::SyncQueuedColliders() {
    if (colliderMoves_.Empty()) return;
    QueuedIndexes<ColliderProxy>(colliderMoves_, movedScratch_, colliders_.size(), queuedBits_,
                                 queuedIndexes_);
    const std::size_t queued = queuedIndexes_.size();
    const bool batched = BeginInsertions();
    for (std::size_t k = 0; k < queued; ++k) {
        PrefetchForSync(k);
        SyncCollider(*colliders_[queuedIndexes_[k]]);
    }
    EndInsertions(batched);
    layerChangesSeen_ = Entity::LayerChangeCount();
}

// A pass that hands over more new colliders than the tree holds (a scene
// load) inserts them as one batch.
bool BulletWorld::BeginInsertions() {
    const bool batch =
        registeredSinceSync_ >= TreeBroadphase::MIN_BUILT &&
        registeredSinceSync_ >= static_cast<std::size_t>(broadphase_.m_sets[0].m_leaves);
    if (batch) broadphase_.BeginBatch();
    return batch;
}

void BulletWorld::EndInsertions(bool batched) {
    // A tree built in one go counts as rebuilt (KeepTreeBalanced).
    if (batched && broadphase_.EndBatch()) treeLeavesBuilt_ = broadphase_.m_sets[0].m_leaves;
    registeredSinceSync_ = 0;
}

// A proxy, its collider and its transform lie in three places. For the sync
// of queue place `place`: the proxy PREFETCH_AHEAD places on is asked for first,
// and, through the proxy half as far on (likely in by now), what its sync
// reads (the collider's fields and the transform's pose, after their
// components' own fields).
void BulletWorld::PrefetchForSync(std::size_t place) const {
    const std::size_t last = queuedIndexes_.size() - 1;
    const auto* ahead = reinterpret_cast<const char*>(
        colliders_[queuedIndexes_[std::min(place + PREFETCH_AHEAD, last)]].get());
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 128);
    const ColliderProxy& p =
        *colliders_[queuedIndexes_[std::min(place + PREFETCH_AHEAD / 2, last)]];
    constexpr std::size_t OWN_FIELDS = sizeof(Component);
    __builtin_prefetch(reinterpret_cast<const char*>(p.collider) + OWN_FIELDS);
    __builtin_prefetch(reinterpret_cast<const char*>(p.transform) + OWN_FIELDS);
    __builtin_prefetch(reinterpret_cast<const char*>(p.transform) + OWN_FIELDS + 64);
}

void BulletWorld::SyncQueuedBodies() {
    if (bodyMoves_.Empty()) return;
    QueuedIndexes<BodyProxy>(bodyMoves_, movedScratch_, bodies_.size(), queuedBits_,
                             queuedIndexes_);
    for (const std::uint32_t i : queuedIndexes_)
        SyncBody(*bodies_[i]);
}

// The pass of the step: the queued colliders, and every collider whose
// designer fields differ from what it last handed over (a field written
// directly, without a setter), in index order. The comparison reads only the
// settings array and the component's fields.
void BulletWorld::SyncColliders() {
    QueuedIndexes<ColliderProxy>(colliderMoves_, movedScratch_, colliders_.size(), queuedBits_,
                                 queuedIndexes_);
    std::size_t next = 0;
    const std::size_t count = colliders_.size();
    const bool batched = BeginInsertions();
    for (std::size_t i = 0; i < count; ++i) {
        const bool queued = next < queuedIndexes_.size() && queuedIndexes_[next] == i;
        if (queued) {
            PrefetchForSync(next);
            ++next;
        } else if (i + PREFETCH_AHEAD < count) {
            // Only the designer fields of the others are compared.
            __builtin_prefetch(
                reinterpret_cast<const char*>(colliderSettings_[i + PREFETCH_AHEAD].collider) +
                sizeof(Component));
        }
        const ColliderSettings& settings = colliderSettings_[i];
        if (queued ||
            !SameParams(ReadParams(*settings.collider, settings.params.kind), settings.params))
            SyncCollider(*colliders_[i]);
    }
    EndInsertions(batched);
    layerChangesSeen_ = Entity::LayerChangeCount();
}

// The same for the bodies: the queued ones, and those whose settings were
// written directly.
void BulletWorld::SyncBodies() {
    QueuedIndexes<BodyProxy>(bodyMoves_, movedScratch_, bodies_.size(), queuedBits_,
                             queuedIndexes_);
    std::size_t next = 0;
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool queued = next < queuedIndexes_.size() && queuedIndexes_[next] == i;
        if (queued) ++next;
        const BodySettings& settings = bodySettings_[i];
        const RigidBody& rb = *settings.rigidbody;
        if (queued || rb.isKinematic != settings.kinematic ||
            rb.useGravity != settings.useGravity || !SameMass(rb.mass, settings.massSetting))
            SyncBody(*bodies_[i]);
    }
}

int BulletWorld::MaskOf(const ColliderProxy& proxy) const {
    return QUERY_BIT | (proxy.params.isTrigger ? TRIGGER_BIT : 0);
}

int BulletWorld::MaskOf(const BodyProxy& body) const {
    return QUERY_BIT | (body.kinematic ? 0 : DYNAMIC_BIT);
}

void BulletWorld::SyncCollider(ColliderProxy& p) {
    const ShapeParams params = ReadParams(*p.collider, p.params.kind);
    // A layer change queues the entity's watches; without one anywhere since
    // the last pass, the entity need not be read.
    if (layerChangesSeen_ != Entity::LayerChangeCount()) {
        const int layer = p.entity->Layer();
        if (layer != p.layer) {
            p.layer = layer;
            if (p.objectInWorld) p.handle->m_collisionFilterGroup = LayerBit(layer);
        }
    }
    if (!SameParams(params, p.params)) {
        // The body's compound refers to this solid's shape: take the body out
        // before the shape is rebuilt.
        if (p.IsSolid()) {
            RemoveBody(*p.body);
            p.body->needsBuild = true;
            p.body->Queue();
        }
        SetParams(p, params);
        if (p.IsSolid()) {
            p.body->needsBuild = true;
            p.body->Queue();
        }
        p.needsBuild = true;
    }
    if (p.IsSolid()) {
        // Solids move with their body; the body's pass builds them.
        if (p.objectInWorld) RemoveObject(p);
        p.needsBuild = false;
        return;
    }
    const Pose pose = ReadPose(*p.transform);
    if (p.needsBuild || !Same(pose.scale, p.pose.scale) || !p.inPhysics) {
        // A collider left out of physics is looked at again on every pass, so
        // that a mended value brings it back.
        if (!p.needsBuild && !p.inPhysics && SamePlace(pose, p.pose) &&
            Same(pose.scale, p.pose.scale))
            return;
        p.pose = pose;
        BuildCollider(p);
        return;
    }
    if (!SamePlace(pose, p.pose)) {
        p.pose = pose;
        PlaceCollider(p);
    }
}

bool BulletWorld::ValidShape(ColliderProxy& p, const Vector3& scale) {
    const ShapeParams& s = p.params;
    const char* error = nullptr;
    if (!Placeable(s.center)) {
        error = CENTER_ERROR;
    } else if (s.kind == ColliderShape::Sphere) {
        if (!(s.extent.x > 0.0f) || !std::isfinite(s.extent.x)) error = SPHERE_RADIUS_ERROR;
    } else if (!(s.extent.x > 0.0f && s.extent.y > 0.0f && s.extent.z > 0.0f) ||
               !Finite(s.extent)) {
        error = BOX_SIZE_ERROR;
    }
    if (error != nullptr) {
        if (!p.shapeErrorLogged) Log::Error(error, p.collider);
        p.shapeErrorLogged = true;
        return false;
    }
    p.shapeErrorLogged = false;
    // A zero scale (something shrunk away) leaves the collider out quietly.
    const WorldShape w = ComputeWorld(s, Pose{Vector3::Zero(), Quaternion::Identity(), scale});
    if (w.kind == ColliderShape::Sphere) return w.radius > 0.0f && std::isfinite(w.radius);
    return w.halfExtents.x > 0.0f && w.halfExtents.y > 0.0f && w.halfExtents.z > 0.0f &&
           Placeable(w.halfExtents);
}

void BulletWorld::BuildCollider(ColliderProxy& p) {
    RemoveObject(p);
    p.needsBuild = false;
    if (!Placeable(p.pose)) {
        if (!p.poseErrorLogged) Log::Error(COLLIDER_POSE_ERROR, p.collider);
        p.poseErrorLogged = true;
        return;
    }
    p.poseErrorLogged = false;
    if (!ValidShape(p, p.pose.scale)) return;
    p.world = ComputeWorld(p.params, p.pose);
    p.shape = MakeShape(p.world);
    if (!p.object) {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setUserPointer(&p);
        p.object->setUserIndex(0);
    }
    btCollisionObject& o = *p.object;
    ForgetUnplaced(p);
    o.setCollisionShape(p.shape.get());
    o.setWorldTransform(ToBt(p.world.center, p.pose.rotation));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.params.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Not simulated: Bullet neither moves these nor refreshes their bounds.
    o.forceActivationState(DISABLE_SIMULATION);
    dynamics_.addCollisionObject(&o, LayerBit(p.layer), MaskOf(p));
    p.handle = o.getBroadphaseHandle();
    auto* entry = static_cast<TreeEntry*>(p.handle);
    entry->owner = &p;
    entry->ownerKind = COLLIDER_ENTRY;
    Inserted();
    p.objectInWorld = true;
    p.inPhysics = true;
}

void BulletWorld::PlaceCollider(ColliderProxy& p) {
    if (!p.inPhysics || !Placeable(p.pose)) {
        BuildCollider(p);
        return;
    }
    p.world = ComputeWorld(p.params, p.pose);
    if (p.unplacedSlot == ColliderProxy::NOT_LISTED) {
        p.unplacedSlot = static_cast<std::uint32_t>(unplaced_.size());
        unplaced_.push_back(&p);
    }
    Vector3 min;
    Vector3 max;
    p.world.Bounds(min, max);
    broadphase_.setAabb(p.handle, ToBt(min), ToBt(max), &dispatcher_);
}

void BulletWorld::PlaceObjects() {
    for (ColliderProxy* p : unplaced_) {
        p->unplacedSlot = ColliderProxy::NOT_LISTED;
        if (p->objectInWorld) p->object->setWorldTransform(ToBt(p->world.center, p->pose.rotation));
    }
    unplaced_.clear();
}

void BulletWorld::ForgetUnplaced(ColliderProxy& p) {
    if (p.unplacedSlot == ColliderProxy::NOT_LISTED) return;
    ColliderProxy* last = unplaced_.back();
    unplaced_[p.unplacedSlot] = last;
    last->unplacedSlot = p.unplacedSlot;
    unplaced_.pop_back();
    p.unplacedSlot = ColliderProxy::NOT_LISTED;
}

void BulletWorld::RemoveObject(ColliderProxy& p) {
    ForgetUnplaced(p);
    if (p.objectInWorld) dynamics_.removeCollisionObject(p.object.get());
    p.handle = nullptr;
    p.objectInWorld = false;
    if (!p.IsSolid()) p.inPhysics = false;
}

void BulletWorld::SyncBody(BodyProxy& b) {
    const RigidBody& rb = *b.rigidbody;
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        b.needsBuild = true;
        SetBodySettings(b);
    }
    if (rb.useGravity != b.useGravity || !SameMass(rb.mass, b.massSetting)) {
        b.useGravity = rb.useGravity;
        b.massSetting = rb.mass;
        SetBodySettings(b);
        ApplyMass(b);
    }
    const int layer = b.entity->Layer();
    if (b.body && b.body->getBroadphaseHandle() != nullptr)
        b.body->getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(layer);
    const Pose pose = ReadPose(*b.transform);
    if (b.needsBuild || !Same(pose.scale, b.pose.scale) ||
        (!b.poseValid && !SamePlace(pose, b.pose))) {
        b.pose = pose;
        BuildBody(b);
        return;
    }
    if (SamePlace(pose, b.pose)) return;
    b.pose = pose;
    if (!Placeable(pose)) {
        BuildBody(b);
        return;
    }
    if (b.body) {
        // A teleport: the body is placed where its transform was put.
        const btTransform t = ToBt(pose.position, pose.rotation);
        b.body->setWorldTransform(t);
        b.motion.target = t;
        if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
        dynamics_.updateSingleAabb(b.body.get());
    }
    PlaceSolids(b);
}

void BulletWorld::ApplyMass(BodyProxy& b) {
    const bool validMass = b.massSetting > 0.0f && std::isfinite(b.massSetting);
    if (!validMass && !b.kinematic) {
        if (!b.massErrorLogged) Log::Error(MASS_ERROR, b.rigidbody);
        b.massErrorLogged = true;
    } else {
        b.massErrorLogged = false;
    }
    b.mass = validMass ? b.massSetting : 1.0f;
    if (!b.body || b.kinematic) return;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    b.compound->calculateLocalInertia(b.mass, inertia);
    b.body->setMassProps(b.mass, inertia);
    b.body->updateInertiaTensor();
    if (b.useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(dynamics_.getGravity());
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void BulletWorld::BuildBody(BodyProxy& b) {
    RemoveBody(b);
    b.needsBuild = false;
    b.solids.clear();
    b.poseValid = Placeable(b.pose);
    if (!b.poseValid) {
        if (!b.poseErrorLogged) Log::Error(BODY_POSE_ERROR, b.rigidbody);
        b.poseErrorLogged = true;
        for (ColliderProxy* p : b.colliders)
            if (p->IsSolid()) p->inPhysics = false;
        return;
    }
    b.poseErrorLogged = false;
    for (ColliderProxy* p : b.colliders) {
        if (!p->IsSolid()) continue;
        p->needsBuild = false;
        p->inPhysics = false;
        if (!ValidShape(*p, b.pose.scale)) continue;
        p->shape = MakeShape(
            ComputeWorld(p->params, Pose{Vector3::Zero(), Quaternion::Identity(), b.pose.scale}));
        b.solids.push_back(p);
    }
    ApplyMass(b);
    if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (ColliderProxy* p : b.solids) {
            const btTransform local(btQuaternion::getIdentity(),
                                    ToBt(Vector3::Scale(p->params.center, b.pose.scale)));
            b.compound->addChildShape(local, p->shape.get());
        }
        const float mass = b.kinematic ? 0.0f : b.mass;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (!b.kinematic) b.compound->calculateLocalInertia(mass, inertia);
        const btTransform start = ToBt(b.pose.position, b.pose.rotation);
        b.motion.target = start;
        btRigidBody::btRigidBodyConstructionInfo info(mass, b.kinematic ? &b.motion : nullptr,
                                                      b.compound.get(), inertia);
        info.m_startWorldTransform = start;
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserPointer(&b);
        body.setUserIndex(1);
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            body.setLinearVelocity(ToBt(b.velocity));
        }
        // Sleeping would need every change of velocity or place to wake the body.
        body.forceActivationState(DISABLE_DEACTIVATION);
        if (!b.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        dynamics_.addRigidBody(&body, LayerBit(b.entity->Layer()), MaskOf(b));
        auto* entry = static_cast<TreeEntry*>(body.getBroadphaseHandle());
        entry->owner = &b;
        entry->ownerKind = BODY_ENTRY;
        Inserted();
        if (!b.useGravity) body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        ++bulletBodies_;
    }
    PlaceSolids(b);
}

void BulletWorld::RemoveBody(BodyProxy& b) {
    if (b.body) {
        dynamics_.removeRigidBody(b.body.get());
        b.body.reset();
        --bulletBodies_;
    }
    b.compound.reset();
    // A former solid may have become a trigger with an object of its own.
    for (ColliderProxy* p : b.solids)
        if (p->IsSolid()) p->inPhysics = false;
    b.solids.clear();
}

void BulletWorld::PlaceSolids(BodyProxy& b) {
    for (ColliderProxy* p : b.solids) {
        p->world = ComputeWorld(p->params, b.pose);
        p->inPhysics = true;
    }
}

}  // namespace platform::detail
