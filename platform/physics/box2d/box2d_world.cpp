// The 2D physics world on Box2D.
//
// Problem: the world's components describe colliders and bodies through
// transforms that gameplay moves at any time; Box2D wants bodies and fixtures,
// moves dynamic ones itself, and reports contacts during its step, when no
// gameplay code may run.
//
// Assumptions: main thread only; a collider moves with the RigidBody2D of its
// own entity or, without one, with its transform; triggers are few compared
// with the colliders they may meet.
//
// Algorithm, per step: compare every proxy with its transform and fields and
// hand changes to Box2D (teleports, new fixtures); run Box2D (in sub-steps when
// a body would move farther than Box2D allows in one); write the moved bodies'
// poses back to their transforms; ask the broadphase which fixtures overlap
// each trigger and compare with the pairs of the last step (enter and leave);
// sort the trigger notices and the contacts that began (collision enter) by
// the pair's InstanceIds and deliver them.
//
// Data: one proxy per registered collider and rigid body, owned here, pointed
// to by the component and by the fixture's user data; trigger pairs sorted by
// (InstanceId, InstanceId, serial, serial).

#include "platform/physics/box2d/box2d_world.h"

#include <sys/time.h>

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
#include "platform/physics/box2d/shape_tests_2d.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"

namespace platform::detail {
namespace {

constexpr std::string_view BAD_RADIUS =
    "CircleCollider2D radius must be a finite number above 0; the collider takes no part in "
    "physics until it is mended.";
constexpr std::string_view BAD_SIZE =
    "BoxCollider2D size must be finite and above 0 on both sides; the collider takes no part in "
    "physics until it is mended.";
constexpr std::string_view BAD_OFFSET =
    "Collider2D offset must be finite; the collider takes no part in physics until it is mended.";
constexpr std::string_view BAD_COLLIDER_POSE =
    "The collider's transform is not finite; the collider takes no part in physics until it is "
    "mended.";
constexpr std::string_view BAD_BODY_POSE =
    "The rigid body's transform is not finite; the body takes no part in physics until it is "
    "mended.";
constexpr std::string_view BAD_MASS =
    "RigidBody2D mass must be a finite number above 0; a mass of 1 is used.";
constexpr std::string_view SECOND_BODY =
    "An entity moves with one RigidBody2D; this second one is ignored.";
constexpr std::string_view BAD_RAY =
    "Physics2D.Raycast: the origin and the direction must be finite; the ray hits nothing.";
constexpr std::string_view BAD_RAY_DISTANCE =
    "Physics2D.Raycast: the distance must not be negative or NaN; the ray hits nothing.";
constexpr std::string_view BAD_CIRCLE_CENTER =
    "Physics2D.OverlapCircle: the centre must be finite; nothing overlaps.";
constexpr std::string_view BAD_CIRCLE_RADIUS =
    "Physics2D.OverlapCircle: the radius must be finite and not negative; nothing overlaps.";
constexpr std::string_view BAD_STEP =
    "Physics2D.Step: the step length must be finite and not negative; the step is skipped.";
constexpr std::string_view NESTED_STEP =
    "Physics2D.Step was called during a physics step; the call is ignored.";
constexpr std::string_view BAD_GRAVITY =
    "Physics2D gravity must be finite; the gravity is left unchanged.";

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr std::uint16_t SOLID_CATEGORY = 0x0001;
// A scaled shape thinner than this cannot be handed to Box2D (zero scale).
constexpr float MIN_EXTENT = 1e-6f;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vector2& v) {
    return Finite(v.x) && Finite(v.y);
}
bool Finite(const Vector3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(const Quaternion& q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The turn about z of a rotation: the angle of its right axis in the x-y plane.
float AngleAboutZ(const Quaternion& rotation) {
    const Vector3 right = rotation * Vector3::Right();
    return std::atan2(right.y, right.x);
}

b2Vec2 ToB2(const Vector2& v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

Shape2DParams ReadParams(const Collider2D& collider) {
    Shape2DParams p;
    p.kind = collider.Shape();
    if (p.kind == ColliderShape2D::Circle) {
        const float r = static_cast<const CircleCollider2D&>(collider).radius;
        p.extent = {r, r};
    } else {
        p.extent = static_cast<const BoxCollider2D&>(collider).size;
    }
    p.offset = collider.offset;
    p.isTrigger = collider.isTrigger;
    return p;
}

// Empty when the designer values are sound; else the error to log.
std::string_view ParamsError(const Shape2DParams& p) {
    if (!Finite(p.extent) || !(p.extent.x > 0.0f) || !(p.extent.y > 0.0f))
        return p.kind == ColliderShape2D::Circle ? BAD_RADIUS : BAD_SIZE;
    if (!Finite(p.offset)) return BAD_OFFSET;
    return {};
}

bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// Collects the fixtures of the broadphase proxies whose boxes meet an AABB.
template <class F>
struct QueryCollector {
    const b2BroadPhase* broadPhase;
    F visit;
    bool QueryCallback(std::int32_t proxyId) {
        auto* fp = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        visit(*fp->fixture);
        return true;
    }
};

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

b2Body* Collider2DProxy::Body() const {
    return body != nullptr ? body->body : ownBody;
}

// ---------------------------------------------------------------- collisions

Collision2D Notice2DTraits::MakeCollision(Collider2D& receiver, Collider2D& other,
                                          const Contact2DData& data, bool flip) {
    Collision2D c;
    c.collider = Ref<Collider2D>(other);
    c.ownCollider = Ref<Collider2D>(receiver);
    c.transform = Ref<Transform>(other.GetTransform());
    c.rigidbody = Ref<RigidBody2D>(other.AttachedRigidbody());
    c.contacts = data.contacts;
    if (flip) {
        for (ContactPoint2D& p : c.contacts)
            p.normal = -p.normal;
        c.relativeVelocity = data.velocityA - data.velocityB;
    } else {
        c.relativeVelocity = data.velocityB - data.velocityA;
    }
    return c;
}

// ---------------------------------------------------------------- life

Box2DWorld::Box2DWorld(World& /*world*/) : world2d_(b2Vec2(0.0f, -9.81f)) {
    world2d_.SetContactListener(this);
    // A sleeping body misses contacts with colliders that gameplay moves onto it.
    world2d_.SetAllowSleeping(false);
}

Box2DWorld::~Box2DWorld() {
    // The components outlive nothing here (the world destroys them first), but
    // a component that is still registered must not keep a dangling proxy.
    for (auto& p : colliders_)
        if (Object::IsAlive(p->collider->Id())) p->collider->proxy_ = nullptr;
    for (auto& b : bodies_)
        if (Object::IsAlive(b->rigidbody->Id())) b->rigidbody->proxy_ = nullptr;
    world2d_.SetContactListener(nullptr);
}

// ---------------------------------------------------------------- registration

void Box2DWorld::Register(Collider2D& collider) {
    if (collider.proxy_ != nullptr) return;
    auto owned = std::make_unique<Collider2DProxy>();
    Collider2DProxy& p = *owned;
    p.collider = &collider;
    p.entity = &collider.GetEntity();
    p.transform = &collider.GetTransform();
    p.instanceId = collider.InstanceId();
    p.serial = nextSerial_++;
    p.index = colliders_.size();
    colliders_.push_back(std::move(owned));
    collider.proxy_ = &p;

    for (RigidBody2D* rb : p.entity->GetComponents<RigidBody2D>())
        if (rb->proxy_ != nullptr) p.body = rb->proxy_;
    if (p.body != nullptr) p.body->colliders.push_back(&p);
    // Built by the next query or step, with the fields as they are by then:
    // content and gameplay set them right after adding the component, and a
    // fixture rebuilt for each of those writes would cost Box2D a scan of its
    // move buffer each time.
    dirty_ = true;
}

void Box2DWorld::Build(Collider2DProxy& p) {
    p.built = true;
    if (p.body != nullptr) {
        p.scale = p.transform->LossyScale();
        SyncCollider(p, true);
    } else {
        CreateOwnBody(p);
    }
}

void Box2DWorld::Unregister(Collider2D& collider) {
    Collider2DProxy* p = collider.proxy_;
    if (p == nullptr) return;
    removedSerials_.push_back(p->serial);
    if (p->body != nullptr) {
        DestroyFixture(*p);
        auto& list = p->body->colliders;
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
        ApplyMass(*p->body);
    } else if (p->ownBody != nullptr) {
        world2d_.DestroyBody(p->ownBody);  // takes the fixture with it
    }
    collider.proxy_ = nullptr;
    const std::size_t index = p->index;
    if (index + 1 != colliders_.size()) {
        colliders_[index] = std::move(colliders_.back());
        colliders_[index]->index = index;
    }
    colliders_.pop_back();
}

void Box2DWorld::Register(RigidBody2D& rigidbody) {
    if (rigidbody.proxy_ != nullptr) return;
    Entity& entity = rigidbody.GetEntity();
    for (RigidBody2D* other : entity.GetComponents<RigidBody2D>()) {
        if (other != &rigidbody && other->proxy_ != nullptr) {
            Log::Error(SECOND_BODY, &rigidbody);
            return;
        }
    }
    auto owned = std::make_unique<Body2DProxy>();
    Body2DProxy& b = *owned;
    b.rigidbody = &rigidbody;
    b.transform = &rigidbody.GetTransform();
    b.index = bodies_.size();
    b.position = b.transform->Position();
    b.rotation = b.transform->Rotation();
    b.poseValid = Finite(b.position) && Finite(b.rotation);
    b.angle = b.poseValid ? AngleAboutZ(b.rotation) : 0.0f;
    b.type = rigidbody.bodyType;
    b.gravityScale = Finite(rigidbody.gravityScale) ? rigidbody.gravityScale : 1.0f;
    b.freezeRotation = rigidbody.freezeRotation;
    b.mass = rigidbody.mass;

    b2BodyDef def;
    def.type = ToB2(b.type);
    if (b.poseValid) {
        def.position.Set(b.position.x, b.position.y);
        def.angle = b.angle;
    } else {
        Log::Error(BAD_BODY_POSE, &rigidbody);
        b.poseErrorLogged = true;
    }
    def.enabled = b.poseValid;
    def.linearVelocity = ToB2(rigidbody.velocity_);
    def.angularVelocity = rigidbody.angularVelocity_ * math::DEG2RAD;
    def.gravityScale = b.gravityScale;
    def.fixedRotation = b.freezeRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = world2d_.CreateBody(&def);
    bodies_.push_back(std::move(owned));
    rigidbody.proxy_ = &b;

    // The entity's colliders leave their own static bodies and ride this one.
    for (Collider2D* c : entity.GetComponents<Collider2D>())
        if (c->proxy_ != nullptr) Attach(*c->proxy_, &b);
    ApplyMass(b);
}

void Box2DWorld::Unregister(RigidBody2D& rigidbody) {
    Body2DProxy* b = rigidbody.proxy_;
    if (b == nullptr) return;
    rigidbody.velocity_ = FromB2(b->body->GetLinearVelocity());
    rigidbody.angularVelocity_ = b->body->GetAngularVelocity() * math::RAD2DEG;
    // Colliders stay where they are, on static bodies of their own.
    for (Collider2DProxy* c : std::vector<Collider2DProxy*>(b->colliders))
        Attach(*c, nullptr);
    world2d_.DestroyBody(b->body);
    rigidbody.proxy_ = nullptr;
    const std::size_t index = b->index;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
}

void Box2DWorld::Attach(Collider2DProxy& p, Body2DProxy* body) {
    if (p.body == body) return;
    if (!p.built) {
        if (p.body != nullptr) {
            auto& list = p.body->colliders;
            list.erase(std::remove(list.begin(), list.end(), &p), list.end());
        }
        p.body = body;
        if (body != nullptr) body->colliders.push_back(&p);
        return;
    }
    if (p.body != nullptr) {
        DestroyFixture(p);
        auto& list = p.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &p), list.end());
    } else if (p.ownBody != nullptr) {
        world2d_.DestroyBody(p.ownBody);
        p.ownBody = nullptr;
        p.fixture = nullptr;
    }
    p.body = body;
    if (body != nullptr) {
        body->colliders.push_back(&p);
        SyncCollider(p, true);
    } else {
        CreateOwnBody(p);
    }
}

void Box2DWorld::CreateOwnBody(Collider2DProxy& p) {
    p.position = p.transform->Position();
    p.rotation = p.transform->Rotation();
    p.scale = p.transform->LossyScale();
    p.poseValid = Finite(p.position) && Finite(p.rotation);
    b2BodyDef def;
    def.type = b2_staticBody;
    if (p.poseValid) {
        def.position.Set(p.position.x, p.position.y);
        def.angle = AngleAboutZ(p.rotation);
    }
    def.enabled = p.poseValid;
    p.ownBody = world2d_.CreateBody(&def);
    SyncCollider(p, true);
}

// ---------------------------------------------------------------- fixtures

void Box2DWorld::DestroyFixture(Collider2DProxy& p) {
    if (p.fixture == nullptr) return;
    p.fixture->GetBody()->DestroyFixture(p.fixture);
    p.fixture = nullptr;
}

void Box2DWorld::CreateFixture(Collider2DProxy& p) {
    const Vector3& s = p.scale;
    p.localCenter.Set(p.shape.offset.x * s.x, p.shape.offset.y * s.y);
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    p.isCircle = p.shape.kind == ColliderShape2D::Circle;
    if (p.isCircle) {
        p.radius = p.shape.extent.x * std::max(std::abs(s.x), std::abs(s.y));
        p.halfExtents.Set(p.radius, p.radius);
        circle.m_p = p.localCenter;
        circle.m_radius = p.radius;
        def.shape = &circle;
    } else {
        p.halfExtents.Set(0.5f * p.shape.extent.x * std::abs(s.x),
                          0.5f * p.shape.extent.y * std::abs(s.y));
        p.radius = 0.0f;
        box.SetAsBox(p.halfExtents.x, p.halfExtents.y, p.localCenter, 0.0f);
        def.shape = &box;
    }
    p.isTrigger = p.shape.isTrigger;
    // Triggers take part in no Box2D contact: the step finds their overlaps itself.
    def.filter.categoryBits = SOLID_CATEGORY;
    def.filter.maskBits = p.isTrigger ? 0 : 0xFFFF;
    def.density = p.isTrigger ? 0.0f : 1.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&p);
    p.fixture = p.Body()->CreateFixture(&def);
    GrowBounds(*p.Body());
}

// ---------------------------------------------------------------- sync

void Box2DWorld::Sync(bool always) {
    // Transforms are compared only when one moved somewhere; the designer
    // fields always (they may have been written without a setter).
    const bool moved = Transform::ChangeCount() != seenChangeCount_;
    if (!always && !dirty_ && !moved) return;
    dirty_ = false;
    fastest_ = 0.0f;
    fastestTurn_ = 0.0f;
    for (auto& owned : bodies_) {
        Body2DProxy& b = *owned;
        SyncBody(b, moved);
        if (b.type == RigidbodyType2D::Static || !b.poseValid) continue;
        fastest_ = std::max(fastest_, b.body->GetLinearVelocity().LengthSquared());
        fastestTurn_ = std::max(fastestTurn_, std::abs(b.body->GetAngularVelocity()));
    }
    fastest_ = std::sqrt(fastest_);
    for (auto& c : colliders_) {
        if (c->built) {
            SyncCollider(*c, false, moved);
        } else {
            Build(*c);
        }
    }
    seenChangeCount_ = Transform::ChangeCount();
}

void Box2DWorld::SyncBody(Body2DProxy& b, bool moved) {
    RigidBody2D& rb = *b.rigidbody;
    const Vector3 position = moved ? b.transform->Position() : b.position;
    const Quaternion rotation = moved ? b.transform->Rotation() : b.rotation;
    if (moved && (!Same(position, b.position) || !Same(rotation, b.rotation))) {
        b.position = position;
        b.rotation = rotation;
        const bool valid = Finite(position) && Finite(rotation);
        if (valid) {
            b.angle = AngleAboutZ(rotation);
            b.body->SetTransform(b2Vec2(position.x, position.y), b.angle);
            b.poseErrorLogged = false;
        } else if (!b.poseErrorLogged) {
            Log::Error(BAD_BODY_POSE, &rb);
            b.poseErrorLogged = true;
        }
        if (valid != b.poseValid) {
            b.poseValid = valid;
            b.body->SetEnabled(valid);
        }
        if (valid) {
            b.body->SetAwake(true);
            GrowBounds(*b.body);
        }
    }
    if (rb.bodyType != b.type) {
        b.type = rb.bodyType;
        b.body->SetType(ToB2(b.type));
        ApplyMass(b);
    }
    if (rb.mass != b.mass) {
        b.mass = rb.mass;
        ApplyMass(b);
    }
    if (rb.gravityScale != b.gravityScale && Finite(rb.gravityScale)) {
        b.gravityScale = rb.gravityScale;
        b.body->SetGravityScale(b.gravityScale);
    }
    if (rb.freezeRotation != b.freezeRotation) {
        b.freezeRotation = rb.freezeRotation;
        b.body->SetFixedRotation(b.freezeRotation);
        ApplyMass(b);
    }
}

void Box2DWorld::SyncCollider(Collider2DProxy& p, bool force, bool moved) {
    Collider2D& collider = *p.collider;
    const Shape2DParams params = ReadParams(collider);
    const Vector3 scale = moved || force ? p.transform->LossyScale() : p.scale;
    bool rebuild = force || !params.SameAs(p.shape) || !Same(scale, p.scale);
    p.shape = params;
    p.scale = scale;

    if (p.body == nullptr && (moved || force)) {
        const Vector3 position = p.transform->Position();
        const Quaternion rotation = p.transform->Rotation();
        if (!Same(position, p.position) || !Same(rotation, p.rotation) || force) {
            p.position = position;
            p.rotation = rotation;
            const bool valid = Finite(position) && Finite(rotation);
            if (valid) {
                p.ownBody->SetTransform(b2Vec2(position.x, position.y), AngleAboutZ(rotation));
                p.poseErrorLogged = false;
            } else if (!p.poseErrorLogged) {
                Log::Error(BAD_COLLIDER_POSE, &collider);
                p.poseErrorLogged = true;
            }
            if (valid != p.poseValid || force) {
                p.poseValid = valid;
                p.ownBody->SetEnabled(valid);
            }
            if (p.fixture != nullptr && valid) GrowBounds(*p.ownBody);
        }
    }
    if (!rebuild) return;

    const std::string_view error = ParamsError(params);
    if (!error.empty()) {
        if (!p.shapeErrorLogged) Log::Error(error, &collider);
        p.shapeErrorLogged = true;
    } else {
        p.shapeErrorLogged = false;
    }
    bool usable = error.empty();
    if (usable && !Finite(scale)) {
        usable = false;
        if (!p.poseErrorLogged) Log::Error(BAD_COLLIDER_POSE, &collider);
        p.poseErrorLogged = true;
    }
    if (usable) {
        // A zero scale (a shrink animation) leaves nothing to collide with; not an error.
        const float sx = std::abs(scale.x) * params.extent.x;
        const float sy = std::abs(scale.y) * params.extent.y;
        usable = params.kind == ColliderShape2D::Circle ? std::max(sx, sy) >= MIN_EXTENT
                                                        : std::min(sx, sy) >= MIN_EXTENT;
    }
    DestroyFixture(p);
    if (usable) CreateFixture(p);
    if (p.body != nullptr) ApplyMass(*p.body);
}

void Box2DWorld::ApplyMass(Body2DProxy& b) {
    if (b.type != RigidbodyType2D::Dynamic) return;  // Box2D gives the others no mass
    float mass = b.mass;
    if (!Finite(mass) || !(mass > 0.0f)) {
        if (!b.massErrorLogged) Log::Error(BAD_MASS, b.rigidbody);
        b.massErrorLogged = true;
        mass = 1.0f;
    } else {
        b.massErrorLogged = false;
    }
    b.body->ResetMassData();
    b2MassData data;
    b.body->GetMassData(&data);
    if (data.mass > 0.0f) {
        const float k = mass / data.mass;
        data.I *= k;
    } else {
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = mass;
    b.body->SetMassData(&data);
}

void Box2DWorld::GrowBounds(const b2Body& body) {
    if (!body.IsEnabled()) return;  // no broadphase boxes; it grows when it comes back
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        // The broadphase box Box2D keeps for the fixture (it has just computed it).
        const b2AABB& box = f->GetAABB(0);
        if (!hasBounds_) {
            bounds_ = box;
            hasBounds_ = true;
        } else {
            bounds_.Combine(box);
        }
    }
}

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
    // Every proxy matched its transform after the Sync that began the step.
    // If no moved body carries child transforms, only the bodies' own
    // transforms change here, and the bodies record what they were given, so
    // the next query or step need not compare transforms again.
    const bool wasInSync = Transform::ChangeCount() == seenChangeCount_;
    bool movedChildren = false;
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
        movedChildren = movedChildren || b.transform->ChildCount() != 0;
    }
    if (wasInSync && !movedChildren) seenChangeCount_ = Transform::ChangeCount();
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

// ---------------------------------------------------------------- Box2D's timers

namespace {
bool timersEnabled = false;
std::uint64_t timerCalls = 0;
}  // namespace

namespace platform::detail {
void SetBox2DTimersEnabled(bool enabled) {
    timersEnabled = enabled;
}
std::uint64_t Box2DTimerCalls() {
    return timerCalls;
}
}  // namespace platform::detail

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
    ++timerCalls;
    if (!timersEnabled) return;
    timeval t{};
    gettimeofday(&t, nullptr);
    m_start_sec = static_cast<unsigned long long>(t.tv_sec);
    m_start_usec = static_cast<unsigned long long>(t.tv_usec);
}

float b2Timer::GetMilliseconds() const {
    ++timerCalls;
    if (!timersEnabled) return 0.0f;
    timeval t{};
    gettimeofday(&t, nullptr);
    const double ms = 1000.0 * (static_cast<double>(t.tv_sec) - static_cast<double>(m_start_sec)) +
                      0.001 * (static_cast<double>(t.tv_usec) - static_cast<double>(m_start_usec));
    return static_cast<float>(ms);
}
