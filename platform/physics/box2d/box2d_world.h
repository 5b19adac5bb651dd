#pragma once
// The Box2D side of Physics2D. Only our .cpp files (and the benchmark that
// compares with bare Box2D) include this header.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform_watch.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/box2d/box2d_timers.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/notice_queue.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform {

class Entity;
class Transform;
class World;

namespace detail {

struct Body2DProxy;

// The designer values of a collider's shape as last handed to Box2D.
struct Shape2DParams {
    ColliderShape2D kind = ColliderShape2D::Circle;
    Vector2 extent;  // (radius, radius) for a circle, the size for a box
    Vector2 offset;
    bool isTrigger = false;

    // Exact comparison: any change of a designer value rebuilds the fixture.
    bool SameAs(const Shape2DParams& o) const {
        return kind == o.kind && extent.x == o.extent.x && extent.y == o.extent.y &&
               offset.x == o.offset.x && offset.y == o.offset.y && isTrigger == o.isTrigger;
    }
};

// A collider in the physics world. A collider without rigid body owns a static
// body of its own that follows its transform; one with a rigid body is a
// fixture of that body. `fixture` is null while the shape cannot be handed to
// Box2D (the collider then takes no part in physics); a body whose pose is not
// finite is disabled in Box2D.
struct Collider2DProxy : TransformWatch {
    // What a query reads comes first, to share a cache line.
    b2Fixture* fixture = nullptr;
    const Entity* entity = nullptr;
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    std::uint64_t instanceId = 0;
    // The shape as handed to Box2D, in the body's frame (scale applied): the
    // centre, and the radius of a circle or the half sides of a box.
    b2Vec2 localCenter{0.0f, 0.0f};
    b2Vec2 halfExtents{0.0f, 0.0f};
    float radius = 0.0f;
    bool isCircle = true;
    bool isTrigger = false;  // of the current fixture

    // New for every registration, so that a pair seen before a collider was
    // disabled is not the pair seen after it came back.
    std::uint64_t serial = 0;
    Body2DProxy* body = nullptr;
    b2Body* ownBody = nullptr;
    std::size_t index = 0;  // in Box2DWorld::colliders_

    // The transform values the Box2D side matches (world position, rotation, lossy scale).
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Shape2DParams shape;
    bool built = false;     // handed to Box2D (fixture and own body made) at a Sync
    bool poseValid = true;  // own body only: its transform is finite
    bool shapeErrorLogged = false;
    bool poseErrorLogged = false;

    b2Body* Body() const;
};

// A RigidBody2D in the physics world.
struct Body2DProxy : TransformWatch {
    RigidBody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    b2Body* body = nullptr;
    std::vector<Collider2DProxy*> colliders;
    std::size_t index = 0;  // in Box2DWorld::bodies_

    Vector3 position;
    Quaternion rotation;
    float angle = 0.0f;  // radians, as handed to or read from Box2D
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    bool poseValid = true;
    bool poseErrorLogged = false;
    bool massErrorLogged = false;
};

// What a collision notice carries for the pair (a, b): contacts with normals
// pointing towards a, and both bodies' velocities as they met.
struct Contact2DData {
    std::vector<ContactPoint2D> contacts;
    Vector2 velocityA;
    Vector2 velocityB;
};

struct Notice2DTraits {
    using Collider = Collider2D;
    using Collision = Collision2D;
    static void Enter(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
    static void Leave(Component& c, Collider2D& other) { c.OnTriggerLeave2D(other); }
    static void Collide(Component& c, const Collision2D& collision) {
        c.OnCollisionEnter2D(collision);
    }
    static Collision2D MakeCollision(Collider2D& receiver, Collider2D& other,
                                     const Contact2DData& data, bool flip);
};

// Converts the world's transforms to Box2D bodies and back, runs the step and
// the queries, and works out trigger and collision notices.
//
// Change tracking, as on the 3D side: every proxy keeps the transform values
// and designer fields it last handed to Box2D, and watches its transform
// (TransformWatch), which queues it when the transform or an ancestor moves;
// registration and the components' setters queue it too. A query brings up to
// date only the queued proxies, in index order (bodies, then colliders), so a
// query after k moves costs O(k). The step also compares every proxy's
// designer fields (they may be written directly) without reading its transform
// unless it was queued.
//
// Triggers are not Box2D sensors: a trigger fixture collides with nothing in
// Box2D (its filter mask is empty, so no Box2D contact is made for it), and each
// step asks the broadphase which fixtures overlap each trigger. This makes any
// pair with a trigger notify, with or without rigid bodies, and keeps the
// triggers out of Box2D's contact and island work.
//
// Queries walk Box2D's broadphase tree themselves and test our two shapes
// exactly (Box2D's own ray cast does not report a shape the ray starts in, and
// its overlap test adds the polygon skin radius).
class Box2DWorld final : public b2ContactListener {
  public:
    explicit Box2DWorld(World& world);
    ~Box2DWorld() override;
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    // ---- registration (from the components' enable and disable hooks) ----
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(RigidBody2D& rigidbody);
    void Unregister(RigidBody2D& rigidbody);
    // A setter changed a field: the proxy is brought up to date before the next query.
    void MarkChanged(Collider2D& collider);
    void MarkChanged(RigidBody2D& rigidbody);

    // ---- queries ----
    RayHit2D Raycast(const Raycast2DQuery& query);
    // Fills `all` (when given, sorted by InstanceId) and `lowest` (when given);
    // returns the count.
    std::size_t OverlapCircle(const Circle2DQuery& query, std::vector<Collider2D*>* all,
                              Collider2D** lowest);

    // ---- step ----
    void Step(float seconds);

    Vector2 Gravity() const;
    void SetGravity(const Vector2& gravity);

    // Brings every proxy up to date with its transform and fields; `always`
    // also when nothing reports a change.
    void Sync(bool always);

    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }

    // For benchmarks that set bare Box2D beside our calls on the same world.
    b2World& Backend() { return world2d_; }
    static Collider2DProxy* ProxyOf(const b2Fixture* fixture) {
        return reinterpret_cast<Collider2DProxy*>(
            const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }
    // Box2D moves a body at most b2_maxTranslation per step; longer moves are
    // split into this many sub-steps at most.
    static constexpr int MAX_SUBSTEPS = 32;

    // b2ContactListener
    void BeginContact(b2Contact* contact) override;

  private:
    struct TriggerPair {
        std::uint64_t instanceA;  // a is the collider with the lower InstanceId
        std::uint64_t instanceB;
        std::uint64_t serialA;
        std::uint64_t serialB;
        Collider2DProxy* a;
        Collider2DProxy* b;
    };
    struct CollisionEvent {
        Collider2DProxy* a;  // lower InstanceId
        Collider2DProxy* b;
        Contact2DData data;
    };

    // `moved`: some transform changed since the last pass, so compare them too.
    void SyncBody(Body2DProxy& body, bool moved);
    void SyncCollider(Collider2DProxy& proxy, bool force, bool moved = true);
    void Build(Collider2DProxy& proxy);
    void DestroyFixture(Collider2DProxy& proxy);
    void CreateFixture(Collider2DProxy& proxy);
    void Attach(Collider2DProxy& proxy, Body2DProxy* body);
    void CreateOwnBody(Collider2DProxy& proxy);
    void ApplyMass(Body2DProxy& body);
    int SubstepCount(float seconds) const;
    void WriteBack();
    void FindTriggerPairs();
    void QueueNotices();
    bool Removed(std::uint64_t serial) const;
    void GrowBounds(const b2Body& body);

    b2World world2d_;
    // Proxies queued as changed; declared before the proxies, which watch into them.
    TransformWatchList colliderMoves_;
    TransformWatchList bodyMoves_;
    std::vector<TransformWatch*> movedScratch_;
    std::vector<std::uint32_t> queuedIndexes_;
    std::vector<std::unique_ptr<Collider2DProxy>> colliders_;
    std::vector<std::unique_ptr<Body2DProxy>> bodies_;
    std::uint64_t nextSerial_ = 1;
    bool stepping_ = false;
    // The fastest body's speed and turn rate (radians per second) at the last Sync.
    float fastest_ = 0.0f;
    float fastestTurn_ = 0.0f;

    // Grows to hold every fixture ever placed: a ray without length limit is
    // cut where it leaves this box.
    b2AABB bounds_;
    bool hasBounds_ = false;

    std::vector<TriggerPair> triggerPairs_;      // overlapping at the end of the last step, sorted
    std::vector<TriggerPair> foundPairs_;        // scratch for the step in progress
    std::vector<std::uint64_t> removedSerials_;  // unregistered since the last pair update
    std::vector<CollisionEvent> collisions_;
    NoticeQueue<Notice2DTraits, Contact2DData> notices_;
};

}  // namespace detail
}  // namespace platform
