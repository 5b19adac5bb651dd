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
// Files, as for the 3D side: this one keeps the world (registration, fixtures,
// the sync with the transforms), box2d_step.cpp the step and its notices,
// box2d_queries.cpp the rays and overlaps, box2d_timers.cpp the replacement of
// Box2D's timers.
//
// Data: one proxy per registered collider and rigid body, owned here, pointed
// to by the component and by the fixture's user data; trigger pairs sorted by
// (InstanceId, InstanceId, serial, serial).

#include "platform/physics/box2d/box2d_world.h"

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
#include "platform/physics/box2d/shape_tests_2d.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"

namespace platform::detail {
using namespace box2d;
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
constexpr std::uint16_t SOLID_CATEGORY = 0x0001;
// A scaled shape thinner than this cannot be handed to Box2D (zero scale).
constexpr float MIN_EXTENT = 1e-6f;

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
    p.Watch(*p.transform, colliderMoves_);

    for (RigidBody2D* rb : p.entity->GetComponents<RigidBody2D>())
        if (rb->proxy_ != nullptr) p.body = rb->proxy_;
    if (p.body != nullptr) p.body->colliders.push_back(&p);
    // Built by the next query or step, with the fields as they are by then:
    // content and gameplay set them right after adding the component, and a
    // fixture rebuilt for each of those writes would cost Box2D a scan of its
    // move buffer each time.
    p.Queue();
}

void Box2DWorld::MarkChanged(Collider2D& collider) {
    if (collider.proxy_ != nullptr) collider.proxy_->Queue();
}

void Box2DWorld::MarkChanged(RigidBody2D& rigidbody) {
    if (rigidbody.proxy_ != nullptr) rigidbody.proxy_->Queue();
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
    b.Watch(*b.transform, bodyMoves_);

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

namespace {
// The proxy indexes a queue holds, in pass order (ordered as numbers, never by
// comparing through the proxies).
template <class Proxy>
void QueuedIndexes(TransformWatchList& moves, std::vector<TransformWatch*>& scratch,
                   std::vector<std::uint32_t>& out) {
    moves.Take(scratch);
    out.clear();
    for (const TransformWatch* each : scratch)
        out.push_back(static_cast<std::uint32_t>(static_cast<const Proxy*>(each)->index));
    std::sort(out.begin(), out.end());
}
}  // namespace

void Box2DWorld::Sync(bool always) {
    // A query: the queued proxies only. The step: those, and the designer
    // fields of every other (they may have been written without a setter).
    if (!always && colliderMoves_.Empty() && bodyMoves_.Empty()) return;
    QueuedIndexes<Body2DProxy>(bodyMoves_, movedScratch_, queuedIndexes_);
    if (!always) {
        for (const std::uint32_t i : queuedIndexes_)
            SyncBody(*bodies_[i], true);
    } else {
        fastest_ = 0.0f;
        fastestTurn_ = 0.0f;
        std::size_t next = 0;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const bool queued = next < queuedIndexes_.size() && queuedIndexes_[next] == i;
            if (queued) ++next;
            Body2DProxy& b = *bodies_[i];
            SyncBody(b, queued);
            if (b.type == RigidbodyType2D::Static || !b.poseValid) continue;
            fastest_ = std::max(fastest_, b.body->GetLinearVelocity().LengthSquared());
            fastestTurn_ = std::max(fastestTurn_, std::abs(b.body->GetAngularVelocity()));
        }
        fastest_ = std::sqrt(fastest_);
    }
    // New colliders are queued at registration and built here, in pass order.
    QueuedIndexes<Collider2DProxy>(colliderMoves_, movedScratch_, queuedIndexes_);
    const auto sync = [this](Collider2DProxy& c, bool moved) {
        if (c.built) {
            SyncCollider(c, false, moved);
        } else {
            Build(c);
        }
    };
    if (!always) {
        for (const std::uint32_t i : queuedIndexes_)
            sync(*colliders_[i], true);
    } else {
        std::size_t next = 0;
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            const bool queued = next < queuedIndexes_.size() && queuedIndexes_[next] == i;
            if (queued) ++next;
            sync(*colliders_[i], queued);
        }
    }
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

}  // namespace platform::detail
