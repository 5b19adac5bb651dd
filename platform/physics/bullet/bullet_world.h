#pragma once
// The Bullet side of Physics. Only our .cpp files (and the benchmark that
// compares with bare Bullet) include this header.

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform_watch.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/tree_broadphase.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/detail/world_shape.h"
#include "platform/physics/notice_queue.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace platform {

class Entity;
class Transform;
class World;

namespace detail {

struct BodyProxy;

// Broadphase filter data. A proxy's group is the bit of its entity's layer, so
// that the rays and overlaps filter by layer mask inside the tree walk. Its
// mask carries what it is: every proxy has QUERY_BIT; triggers and dynamic
// bodies have theirs. Bullet keeps a broadphase pair only when one side is a
// dynamic body and neither is a trigger: the trigger pass finds its own pairs,
// and two colliders that are neither can never notify.
inline constexpr int QUERY_BIT = 1;
inline constexpr int TRIGGER_BIT = 2;
inline constexpr int DYNAMIC_BIT = 4;

// A world pose as the physics reads it from a transform.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

inline bool Placeable(const Pose& pose) {
    return Placeable(pose.position) && Finite(pose.rotation) && Placeable(pose.scale);
}

// The designer values of a collider's shape as last handed to Bullet.
struct ShapeParams {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 extent;  // (radius, 0, 0) for a sphere, the size for a box
    Vector3 center;
    bool isTrigger = false;
};

// A collider in the physics world. Without an enabled rigid body on its entity,
// or as a trigger, it owns a collision object of its own that follows its
// transform; otherwise it is a child of the body's compound shape (a "solid").
// `inPhysics` is false while its shape or pose cannot be handed to Bullet.
struct ColliderProxy : TransformWatch {
    // Laid out by use: a move reads the watch, the flags, the pointers, the
    // designer values and the pose, and writes the world shape, all in the
    // first four cache lines (not five); a query or the trigger pass reads the
    // flags, the id, the entity and the world shape, in the first three. What
    // only registration and rebuilds read comes last.
    std::uint32_t index = 0;  // in BulletWorld::colliders_ (read for each queued move)
    int layer = 0;
    bool inPhysics = false;
    bool isTrigger = false;  // params.isTrigger, kept beside the rest (SetParams)
    bool needsBuild = true;
    bool objectInWorld = false;
    bool shapeErrorLogged = false;
    bool poseErrorLogged = false;
    // In BulletWorld::unplaced_ while its object's world transform lags its pose.
    static constexpr std::uint32_t NOT_LISTED = ~std::uint32_t{0};
    std::uint32_t unplacedSlot = NOT_LISTED;
    // In BulletWorld::triggers_ while its designer values make it a trigger.
    std::uint32_t triggerSlot = NOT_LISTED;

    Collider* collider = nullptr;
    Transform* transform = nullptr;
    BodyProxy* body = nullptr;
    // The object's broadphase entry while it is in the world: a move updates
    // the bounds there without reading the object itself.
    btBroadphaseProxy* handle = nullptr;
    std::uint64_t instanceId = 0;
    Entity* entity = nullptr;
    WorldShape world;
    ShapeParams params;  // set through BulletWorld::SetParams
    Pose pose;           // of the transform, for colliders with an own object

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object, while not a solid

    bool IsSolid() const { return body != nullptr && !isTrigger; }
};
// Proxies come from the pool's 256-byte class, whose blocks start cache lines.
static_assert(sizeof(void*) != 8 || sizeof(ColliderProxy) == 256);

// Hands a kinematic body's target pose to Bullet, which works out its velocity.
class KinematicMotionState final : public btMotionState {
  public:
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
    btTransform target = btTransform::getIdentity();
};

// A RigidBody in the physics world. `body` is null while the body has no solid
// collider (it then moves by its own integration) or no valid pose.
struct BodyProxy : TransformWatch {
    RigidBody* rigidbody = nullptr;
    Entity* entity = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    KinematicMotionState motion;
    std::vector<ColliderProxy*> colliders;  // every registered collider of the entity
    std::vector<ColliderProxy*> solids;     // the compound's children, in child order
    std::size_t index = 0;                  // in BulletWorld::bodies_

    Pose pose;
    bool kinematic = false;
    bool useGravity = true;
    float mass = 1.0f;  // as handed to Bullet (a bad setting is replaced by 1)
    float massSetting = 1.0f;
    Vector3 velocity;        // as last handed to or read from Bullet
    Vector3 velocityAtStep;  // at the start of the current step
    bool poseValid = true;
    bool needsBuild = true;
    bool poseErrorLogged = false;
    bool massErrorLogged = false;
    bool velocityErrorLogged = false;
};

// What a broadphase entry stands for (TreeEntry::ownerKind): the object of a
// collider that is not a body's solid, or a body's compound of its solids.
enum EntryOwner : std::uint32_t { COLLIDER_ENTRY = 0, BODY_ENTRY = 1 };

// Calls each(p) with every collider an entry of the world stands for.
template <class Each>
void ForEachColliderOf(const btBroadphaseProxy* proxy, const Each& each) {
    const auto* entry = static_cast<const TreeEntry*>(proxy);
    if (entry->ownerKind == COLLIDER_ENTRY) {
        each(static_cast<ColliderProxy*>(entry->owner));
        return;
    }
    for (ColliderProxy* p : static_cast<const BodyProxy*>(entry->owner)->solids)
        each(p);
}

// What a collision notice carries for the pair (a, b): contacts with normals
// pointing towards a, and both sides' velocities as they met.
struct ContactData {
    std::vector<ContactPoint> contacts;
    Vector3 velocityA;
    Vector3 velocityB;
};

struct NoticeTraits {
    using Collider = platform::Collider;
    using Collision = platform::Collision;
    static void Enter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void Leave(Component& c, Collider& other) { c.OnTriggerLeave(other); }
    static void Collide(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }
    static Collision MakeCollision(Collider& receiver, Collider& other, const ContactData& data,
                                   bool flip);
};

// Leaves trigger pairs out of Bullet's contact work: the trigger pass decides them.
class Dispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Keeps only the broadphase pairs Bullet's contact work needs (see QUERY_BIT).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int masks = a->m_collisionFilterMask | b->m_collisionFilterMask;
        return (masks & DYNAMIC_BIT) != 0 && (masks & TRIGGER_BIT) == 0;
    }
};

// Converts the world's transforms to Bullet objects and back, runs the step and
// the queries, and works out trigger and collision notices.
//
// Change tracking: every proxy keeps the transform values and designer fields
// it last handed to Bullet; only what differs is handed over again
// (Transform::HasChanged is not used: other readers may clear it). Every proxy
// watches its transform (TransformWatch), which queues it when the transform,
// an ancestor or the entity's layer changes; registration and the components'
// setters queue it too. A query brings up to date only the queued proxies, so
// a query after k such changes costs O(k), not O(proxies). The step brings up
// to date the queued ones and compares the designer fields of the others
// (they may be assigned directly) from one array of settings, reading no
// transform. Either way the proxies are visited in the order of a full pass
// (colliders, then bodies, each by index), so that results and logs are the
// same; the queue is put in that order as plain indexes, not by a sort that
// compares through the proxies.
//
// Broadphase: one dynamic-tree broadphase with deferred pair search (a move
// only updates the tree; pairs are searched by Bullet's step, tree against
// tree) and velocity prediction (a moving leaf is enlarged along its motion,
// so that steady motion rarely touches the tree). Without bodies Bullet's
// step, and with it its pair search and its upkeep of the tree, does not run
// at all: the step then re-inserts a share of the leaves itself, as Bullet's
// step would. A pass that hands over more new colliders than the tree holds
// (a scene load) builds their part of the tree in one go, balanced
// (TreeBroadphase); other insertions rebuild the tree top-down whenever they
// have doubled it and it has grown too deep, rather than leaving it as the
// one-by-one insertions shaped it.
//
// Queries walk the broadphase tree with the layer mask and test the shapes
// exactly (our own ray and overlap tests: Bullet's convex ray cast is off by up
// to 1e-2 near a sphere's rim).
//
// Triggers are Bullet collision objects that Bullet never collides: each step
// asks the broadphase tree what each trigger's bounds touch, tests the shapes
// exactly and compares the result with the previous step's pairs (enter and
// leave). The cost follows the number of triggers and of their overlapping
// pairs, not triggers x colliders, and no pair search runs between colliders
// that can never notify. Collisions come from Bullet's contact manifolds
// between non-trigger colliders where one side is a dynamic body.
class BulletWorld {
  public:
    explicit BulletWorld(World& world);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // ---- registration (from the components' enable and disable hooks) ----
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& rigidbody);
    void Unregister(RigidBody& rigidbody);
    // A setter changed a field: the proxy is synchronised before the next query.
    void MarkChanged(Collider& collider);
    void MarkChanged(RigidBody& rigidbody);

    // ---- queries ----
    RayHit Raycast(const RaycastQuery& query);
    std::size_t OverlapSphere(const SphereQuery& query, std::vector<Collider*>& out);

    // ---- step ----
    // Moves bodies and queues the step's notices; Deliver() hands them out.
    void Step(float seconds);
    void Deliver() { notices_.Deliver(); }
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // Brings the proxies up to date with their transforms and fields: `always`
    // every proxy (the queued ones, and any whose designer fields were written
    // directly), otherwise only those queued as changed.
    void Sync(bool always);

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

    // For benchmarks that set bare Bullet beside our calls on the same world
    // (every object placed where its collider is).
    btDiscreteDynamicsWorld& Backend() {
        PlaceObjects();
        return dynamics_;
    }
    TreeBroadphase& Broadphase() { return broadphase_; }
    // The tuning applied to our broadphase, for a bare one to match.
    static void Tune(btDbvtBroadphase& broadphase);

  private:
    struct ColliderPair {
        std::uint64_t keyA;  // a is the collider with the lower InstanceId
        std::uint64_t keyB;
        ColliderProxy* a;
        ColliderProxy* b;
        friend bool operator<(const ColliderPair& x, const ColliderPair& y) {
            return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
        }
        friend bool operator==(const ColliderPair& x, const ColliderPair& y) {
            return x.keyA == y.keyA && x.keyB == y.keyB;
        }
    };
    struct ContactRecord {
        ColliderPair pair;
        ContactPoint point;  // normal towards pair.a
    };

    static ColliderPair MakePair(ColliderProxy* x, ColliderProxy* y);

    // Sync
    void SyncColliders();
    void SyncBodies();
    void SyncQueuedColliders();
    void SyncQueuedBodies();
    void SyncQueued();
    void SetParams(ColliderProxy& proxy, const ShapeParams& params);
    void SetBodySettings(BodyProxy& body);
    void SyncCollider(ColliderProxy& proxy);
    void PrefetchForSync(std::size_t place) const;
    void SyncBody(BodyProxy& body);
    void BuildCollider(ColliderProxy& proxy);
    void PlaceCollider(ColliderProxy& proxy);
    void PlaceObjects();
    void ForgetUnplaced(ColliderProxy& proxy);
    void RemoveObject(ColliderProxy& proxy);
    void BuildBody(BodyProxy& body);
    void RemoveBody(BodyProxy& body);
    void PlaceSolids(BodyProxy& body);
    void ApplyMass(BodyProxy& body);
    bool ValidShape(ColliderProxy& proxy, const Vector3& scale);
    int MaskOf(const ColliderProxy& proxy) const;
    int MaskOf(const BodyProxy& body) const;
    BodyProxy* BodyOf(const Entity& entity) const;
    void ForgetPairs(ColliderProxy* proxy);
    void ListTrigger(ColliderProxy& proxy);
    void UnlistTrigger(ColliderProxy& proxy);
    void PurgeForgotten();

    // Step
    bool BeginInsertions();
    void EndInsertions(bool batched);
    void KeepTreeBalanced(bool backendSteps);
    void Inserted();
    void HandVelocities(float seconds);
    void WriteBack(float seconds);
    void FindTriggerPairs();
    void FindContacts();
    ColliderProxy* ColliderAt(const btCollisionObject* object, int childIndex) const;

    // First, so that Bullet's own objects below come from the runtime's pool.
    struct PooledBackend {
        PooledBackend();
    } pooled_;

  public:
    static void PoolBackendAllocations(bool pool) { poolBackend_ = pool; }

  private:
    inline static std::atomic<bool> poolBackend_{true};
    World& world_;
    // Entity::LayerChangeCount() when the colliders last caught up.
    std::uint64_t layerChangesSeen_ = ~std::uint64_t{0};
    btDefaultCollisionConfiguration configuration_;
    Dispatcher dispatcher_;
    TreeBroadphase broadphase_;
    PairFilter pairFilter_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;

    // The designer values a proxy last handed over, beside the component they
    // come from, in one array in pass order: the step compares them with the
    // components' fields (which may be written directly) reading nothing else.
    struct ColliderSettings {
        const Collider* collider;
        ShapeParams params;
    };
    struct BodySettings {
        const RigidBody* rigidbody;
        float massSetting;
        bool kinematic;
        bool useGravity;
    };

    // Proxies queued as changed; declared before the proxies, which watch into them.
    TransformWatchList colliderMoves_;
    TransformWatchList bodyMoves_;
    std::vector<TransformWatch*> movedScratch_;
    // One bit per proxy index: the queue drained into pass order.
    std::vector<std::uint64_t> queuedBits_;
    std::vector<std::uint32_t> queuedIndexes_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<ColliderSettings> colliderSettings_;  // by proxy index
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<BodySettings> bodySettings_;  // by proxy index
    std::size_t bulletBodies_ = 0;            // bodies with a Bullet rigid body
    std::size_t insertedSinceStep_ = 0;       // objects put into the broadphase tree
    std::size_t registeredSinceSync_ = 0;     // colliders new since the last sync pass
    // The tree's size when it was last rebuilt, or at the last step.
    int treeLeavesBuilt_ = 0;
    int stepsSinceLaidOut_ = 0;  // TreeBroadphase::LayOut
    bool busy_ = false;

    // Pairs keep their colliders' InstanceIds, and a collider leaving physics
    // only notes its id here; the pairs that name it are dropped in one pass
    // before the lists are next read (PurgeForgotten), rather than in a pass
    // per collider. Until then such pairs hold dangling proxies: only their
    // keys may be read.
    std::vector<std::uint64_t> forgotten_;
    std::vector<ColliderPair> triggerPairs_;  // overlapping at the end of the last step, sorted
    std::vector<ColliderPair> foundPairs_;    // scratch for the step in progress
    std::vector<ColliderPair> touching_;  // collision pairs that notified and still touch, sorted
    std::vector<ColliderPair> stillTouching_;
    std::vector<ContactRecord> contactRecords_;
    std::vector<ColliderProxy*> overlapScratch_;
    // The trigger pass's scratch: the triggers it walks for (a sphere's centre
    // and squared reach, or a negative reach for a box), their boxes, the
    // objects found for each, their colliders.
    struct WalkedTrigger {
        ColliderProxy* trigger;
        btVector3 center;
        float reachSquared;
    };
    std::vector<WalkedTrigger> walkedTriggers_;
    std::vector<btDbvtVolume> triggerBoxes_;
    std::vector<std::pair<std::uint32_t, ColliderProxy*>> triggerCandidates_;
    // Every registered collider whose designer values make it a trigger, in no
    // particular order (the step sorts the pairs it finds); the step skips
    // those out of physics.
    std::vector<ColliderProxy*> triggers_;
    // Colliders whose Bullet object still has an older world transform. Only
    // Bullet's own contact work (a step with bodies) and the bare calls of the
    // benchmarks read it; the queries and triggers use the proxies' world
    // shapes and the broadphase bounds, which are always current. So a move
    // writes the bounds at once and the object's transform only before Bullet
    // next needs it: a collider that moves often, far from any body, never
    // touches its object (376 bytes) again.
    std::vector<ColliderProxy*> unplaced_;
    NoticeQueue<NoticeTraits, ContactData> notices_;
};

}  // namespace detail
}  // namespace platform
