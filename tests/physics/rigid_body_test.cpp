/*
 * Runs bodies through simulation steps and checks their motion, the notices they cause and what
 * queries see afterwards. A test sets up colliders and bodies, advances with Frames, at 0.02
 * seconds a frame, and then reads transforms, the journal the listeners write, or the collisions
 * they keep. TakeJournal also empties the journal, so each check covers only the frames since the
 * last one. Later tests change or break settings between steps and look for a rebuilt body or one
 * logged error. The last one creates components from content text through the type registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/reflection.h"
#include "platform/json/json_reader.h"
#include "platform/physics/physics_types.h"
#include "tests/physics/physics_fixture.h"

namespace platform::test3d {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, DynamicBodiesIntegrateVelocityAndGravityAndWriteBack) {
    SphereCollider& falling = Sphere("falling", {0, 10, 0}, 0.5f);
    RigidBody& a = falling.GetEntity().AddComponent<RigidBody>();
    // A body needs no collider to move, and it counts in BodyCount below.
    RigidBody& b = Make("drifting", {0, 0, 0}).AddComponent<RigidBody>();  // no collider
    b.useGravity = false;
    b.SetVelocity({1, 0, 0});
    Frames(50);  // one second
    // Semi-implicit steps: v after n steps is n g dt; y drops by g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(a.velocity.y, -9.81f, 1e-3f);
    // The sum is 9.81 * 0.0004 * 1275, about 5.003, so the ball ends near y 4.997. The continuous
    // formula g t^2 / 2 would give 5.095, far outside the tolerance: the check pins velocity being
    // updated before position.
    EXPECT_NEAR(falling.GetTransform().Position().y, 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2,
                1e-3f);
    EXPECT_NEAR(b.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_EQ(b.Velocity(), Vector3(1, 0, 0));

    // Moving the transform teleports the body.
    falling.GetTransform().SetPosition({3, 100, 0});
    // A teleport does not clear the velocity. Left at -9.81, it would carry the ball another 0.196
    // down in the next step.
    a.velocity = Vector3::Zero();
    Frames(1);
    EXPECT_NEAR(falling.GetTransform().Position().x, 3.0f, 1e-5f);
    // One step from rest: 9.81 * 0.02 * 0.02 is about 0.004, so gravity still acts right after the
    // teleport.
    EXPECT_NEAR(falling.GetTransform().Position().y, 100.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
    EXPECT_EQ(PhysicsOf().BodyCount(), 2u);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransform) {
    SphereCollider& s = Sphere("kinematic", {0, 5, 0}, 0.5f);
    RigidBody& body = s.GetEntity().AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    Frames(10);
    // Ten steps of gravity leave a kinematic body where it was.
    EXPECT_TRUE(s.GetTransform().Position() == Vector3(0, 5, 0));
    s.GetTransform().SetPosition({2, 5, 0});
    // Asked before the next step, so the query itself has to pick up the new transform.
    EXPECT_EQ(PhysicsOf().Raycast({2, 0, 0}, {0, 1, 0}).collider, &s);
    Frames(1);
    // The step must take its pose from the transform and not write an older one back over it.
    EXPECT_TRUE(s.GetTransform().Position() == Vector3(2, 5, 0));
}

TEST_F(RigidbodyTest, CollisionEnterCarriesContactsWithNormalsTowardsTheReceiver) {
    BoxCollider& ground = Box("ground", {0, 0, 0}, {20, 1, 20});
    SphereCollider& ball = Sphere("ball", {0, 1.2f, 0}, 0.5f);
    RigidBody& body = ball.GetEntity().AddComponent<RigidBody>();
    // The ball's underside is at 0.7 and the ground's top at 0.5. At 5 per second it falls 0.1 a
    // step, so the gap of 0.2 closes in about two steps.
    body.velocity = {0, -5, 0};
    Frames(30);  // hits, then rests: one enter only
    const Lines lines = TakeJournal();
    // Both sides are told, the collider created first hearing first.
    EXPECT_EQ(lines, (Lines{"ground hit ball", "ball hit ground"}));

    const auto& ballHeard = ball.GetEntity().GetComponent<Listener>()->collisions;
    const auto& groundHeard = ground.GetEntity().GetComponent<Listener>()->collisions;
    ASSERT_EQ(ballHeard.size(), 1u);
    ASSERT_EQ(groundHeard.size(), 1u);
    const Collision& atBall = ballHeard[0];
    ASSERT_GE(atBall.ContactCount(), 1u);
    // Each side gets its own view of the pair: collider, transform and rigidbody describe the
    // other party, ownCollider the receiver's part. The ground has no body, so rigidbody is empty
    // at the ball.
    EXPECT_EQ(atBall.collider.Get(), &ground);
    EXPECT_EQ(atBall.ownCollider.Get(), &ball);
    EXPECT_EQ(atBall.transform.Get(), &ground.GetTransform());
    EXPECT_FALSE(atBall.rigidbody);
    EXPECT_NEAR(atBall.GetContact(0).normal.y, 1.0f, 1e-3f);  // up, into the ball
    EXPECT_NEAR(atBall.GetContact(0).point.y, 0.5f, 0.05f);
    // Ground minus ball, as they met: upwards, 5 and what gravity added on the way.
    EXPECT_GT(atBall.relativeVelocity.y, 5.0f);
    // Allows for up to 0.1 seconds of gravity before they meet, 0.981 on top of the starting 5.
    EXPECT_LT(atBall.relativeVelocity.y, 5.0f + 9.81f * 0.1f);
    const Collision& atGround = groundHeard[0];
    EXPECT_EQ(atGround.rigidbody.Get(), &body);
    EXPECT_NEAR(atGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    // Relative velocity is the other's minus the receiver's own, so the two sides hold opposite
    // values, just as their normals point opposite ways.
    EXPECT_NEAR(atGround.relativeVelocity.y, -atBall.relativeVelocity.y, 1e-5f);
    // Resting on the box, not through it.
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, EachColliderOfABodyIsItsOwnCollisionPair) {
    // Only the body's second sphere, off to the side, lands on the ledge.
    BoxCollider& ledge = Box("ledge", {3, 0, 0}, {2, 1, 2});
    SphereCollider& first = Sphere("body", {0, 1.0f, 0}, 0.4f);
    auto& second = first.GetEntity().AddComponent<SphereCollider>();
    second.radius = 0.4f;
    // In the entity's space: with the entity at y 1 the second sphere hangs at (3, 1, 0), over the
    // ledge, which covers x 2 to 4. Its underside at 0.6 is 0.1 above the ledge's top, while the
    // first sphere has nothing below it.
    second.center = {3, 0, 0};
    first.GetEntity().AddComponent<RigidBody>();
    Frames(20);
    const auto& heard = first.GetEntity().GetComponent<Listener>()->collisions;
    // One entry, though the body has two colliders: only the touching one makes a pair, and
    // ownCollider tells which it was.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ownCollider.Get(), &second);
    EXPECT_EQ(heard[0].collider.Get(), &ledge);
    EXPECT_NEAR(heard[0].GetContact(0).point.x, 3.0f, 0.05f);
}

TEST_F(RigidbodyTest, TwoDynamicBodiesHearEachOtherWithTheirBodies) {
    SphereCollider& a = Sphere("a", {-1, 0, 0}, 0.5f);
    SphereCollider& b = Sphere("b", {1, 0, 0}, 0.5f);
    RigidBody& ra = a.GetEntity().AddComponent<RigidBody>();
    RigidBody& rb = b.GetEntity().AddComponent<RigidBody>();
    ra.useGravity = rb.useGravity = false;
    ra.velocity = {5, 0, 0};
    rb.velocity = {-5, 0, 0};
    // The surfaces start 1 apart and close at 10 per second, 0.2 a step, so they meet after about
    // five of the ten frames.
    Frames(10);
    EXPECT_EQ(TakeJournal(), (Lines{"a hit b", "b hit a"}));
    const Collision& atA = a.GetEntity().GetComponent<Listener>()->collisions.at(0);
    EXPECT_EQ(atA.rigidbody.Get(), &rb);
    // b's velocity minus a's: -5 - 5 = -10, taken as they met and not after the push.
    EXPECT_NEAR(atA.relativeVelocity.x, -10.0f, 1e-4f);
    EXPECT_NEAR(atA.GetContact(0).normal.x, -1.0f, 1e-3f);  // from b towards a
    EXPECT_LT(ra.velocity.x, 5.0f);                         // they pushed each other back
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    BoxCollider& pusher = Box("pusher", {-3, 0, 0}, {1, 1, 1});
    pusher.GetEntity().AddComponent<RigidBody>().isKinematic = true;
    SphereCollider& ball = Sphere("ball", {0, 0, 0}, 0.5f);
    RigidBody& body = ball.GetEntity().AddComponent<RigidBody>();
    body.useGravity = false;
    for (int i = 0; i < 30; ++i) {  // its face reaches the ball after 20 frames
        pusher.GetTransform().Translate({0.1f, 0, 0}, Space::World);
        // One step per move. The pusher covers 0.1 in 0.02 seconds, a speed of 5 that comes only
        // from its transform, since no velocity is set on it.
        Frames(1);
    }
    EXPECT_EQ(TakeJournal(), (Lines{"pusher hit ball", "ball hit pusher"}));
    EXPECT_GT(body.velocity.x, 0.5f);
    EXPECT_GT(ball.GetTransform().Position().x, 0.0f);
    // -3 + 30 * 0.1 = 0: the ball does not push a kinematic body back.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.0f, 1e-4f);  // moved by its transform only
}

TEST_F(RigidbodyTest, TriggersSeeWhereBodiesMovedInTheSameStep) {
    Sphere("area", {0, 0, 0}, 1.0f, true);
    SphereCollider& bullet = Sphere("bullet", {-2, 0, 0}, 0.1f);
    RigidBody& body = bullet.GetEntity().AddComponent<RigidBody>();
    body.useGravity = false;
    body.velocity = {50, 0, 0};  // one metre per step
    Frames(1);                   // at -1: inside the area's rim by the bullet's radius
    // From -2 to -1 in one step, with a combined reach of 1.1. If triggers were tested before
    // bodies moved, the bullet would still be at -2 and these notices would come a step late.
    EXPECT_EQ(TakeJournal(), (Lines{"area enter bullet", "bullet enter area"}));
    Frames(2);  // at 0, then at 1: still in
    EXPECT_TRUE(TakeJournal().empty());
    Frames(1);  // at 2: out
    EXPECT_EQ(TakeJournal(), (Lines{"area leave bullet", "bullet leave area"}));
}

// The rider is moved by nobody directly: the step writes the carrier's new pose, and the child's
// world position follows from it. The rider's collider has to be brought up to date after that
// write and before the triggers are tested.
TEST_F(RigidbodyTest, AKinematicChildOfAMovingBodyIsFoundWhereItIsRightAfterTheStep) {
    SphereCollider& carrier = Sphere("carrier", {0, 0, 0}, 0.5f);
    RigidBody& body = carrier.GetEntity().AddComponent<RigidBody>();
    body.useGravity = false;
    body.velocity = {0, 0, 50};  // one metre per step
    SphereCollider& rider = Sphere("rider", {5, 0, 0}, 0.5f);
    rider.GetTransform().SetParent(&carrier.GetTransform());
    rider.GetEntity().AddComponent<RigidBody>().SetIsKinematic(true);
    Sphere("area", {5, 0, 3}, 0.2f, true);
    // Rider and area reach 0.5 + 0.2 = 0.7 together, so at a distance of 1 they do not touch yet.
    Frames(2);  // the rider at z = 2: one metre short of the area
    EXPECT_TRUE(TakeJournal().empty());
    Frames(1);  // at z = 3: the trigger pass of the same step sees it
    EXPECT_EQ(TakeJournal(), (Lines{"rider enter area", "area enter rider"}));
    const Vector3 at = rider.GetTransform().Position();
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
    // Queried before anything else moves: the rider is where its transform says.
    const RayHit hit = PhysicsOf().Raycast({at.x, 10, at.z}, {0, -1, 0});
    // The area is on this ray too, but its top is at 0.2 and the rider's at 0.5, so the ray from
    // above meets the rider first.
    EXPECT_EQ(hit.collider, &rider);
    // One step back, at z 2, nothing may be left: the rider now starts at z 2.5, and the probe
    // reaches only 2.1.
    EXPECT_TRUE(PhysicsOf().OverlapSphere({at.x, 0, at.z - 1.0f}, 0.1f).empty());
}

TEST_F(RigidbodyTest, CollidersOfABodyMoveWithItAndComeBackWhenItGoes) {
    SphereCollider& s = Sphere("body", {0, 0, 0}, 0.5f);
    s.GetEntity().AddComponent<SphereCollider>().isTrigger = true;
    RigidBody& body = s.GetEntity().AddComponent<RigidBody>();
    body.useGravity = false;
    body.velocity = {0, 0, 50};
    Frames(1);
    const std::vector<Collider*> found = PhysicsOf().OverlapSphere({0, 0, 1}, 0.1f);
    // The solid and the trigger on the entity both moved to z 1 with the body.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(s.AttachedRigidbody(), &body);
    body.SetEnabled(false);
    // The link goes as soon as the body is disabled, before any step runs.
    EXPECT_EQ(s.AttachedRigidbody(), nullptr);
    Frames(1);  // stands still without its body
    EXPECT_TRUE(s.GetTransform().Position() == Vector3(0, 0, 1));
    // Losing the body must not take the colliders out of physics: both are still found where the
    // body left them.
    EXPECT_EQ(PhysicsOf().OverlapSphere({0, 0, 1}, 0.1f).size(), 2u);
}

TEST_F(RigidbodyTest, ChangesToABodysCollidersRebuildIt) {
    SphereCollider& s = Sphere("body", {0, 0, 0}, 0.5f);
    // Without gravity the body stays at the origin, which the distances below depend on.
    s.GetEntity().AddComponent<RigidBody>().useGravity = false;
    Frames(1);
    s.SetRadius(2.0f);
    // The top is now at y 2, so 10 - 2 = 8, with no step between the change and the query.
    EXPECT_NEAR(PhysicsOf().Raycast({0, 10, 0}, {0, -1, 0}).distance, 8.0f, 1e-4f);
    // Reaches down to y 1.7, into the sphere whose top is at 2.
    Sphere("area", {0, 2.2f, 0}, 0.5f, true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"body enter area", "area enter body"}));
    // Changing the kind of collider must not end the pair and start it again, so the journal stays
    // empty.
    s.SetIsTrigger(true);  // still a pair: two triggers
    Frames(1);
    EXPECT_TRUE(TakeJournal().empty());
    // The radius becomes 2 * 0.5 = 1, short of the area's lower edge at 1.7, so the pair ends.
    s.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"body leave area", "area leave body"}));
    s.SetIsTrigger(false);
    s.GetTransform().SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"body enter area", "area enter body"}));
    // Destroys the collider only. The entity keeps its body, so one body remains, and the one
    // collider left is the area's.
    world.DestroyNow(&s);
    Frames(1);
    EXPECT_EQ(PhysicsOf().ColliderCount(), 1u);
    EXPECT_EQ(PhysicsOf().BodyCount(), 1u);
}

TEST_F(RigidbodyTest, BadSettingsAreLoggedOnceAndReplaced) {
    SphereCollider& s = Sphere("s", {0, 0, 0}, 0.5f);
    RigidBody& body = s.GetEntity().AddComponent<RigidBody>();
    body.useGravity = false;
    body.mass = -2.0f;
    body.velocity = {1, 0, 0};
    // Three steps with the same bad mass log a single error, not one per step.
    Frames(3);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"RigidBody mass must be a finite number above 0; 1 is used."}));
    log.Clear();
    body.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    // The setter refuses the value at the call: the error is there before any step and the old
    // velocity stays.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(body.velocity, Vector3(1, 0, 0));
    body.velocity.y = std::numeric_limits<float>::infinity();  // a direct write
    // A direct write passes no check, so the step finds it. The whole vector goes back to the last
    // valid one, (1, 0, 0), not just the bad component.
    Frames(2);
    EXPECT_EQ(log.Texts(LogLevel::Error).back(),
              "RigidBody velocity must be finite; the last valid velocity is kept.");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(body.velocity, Vector3(1, 0, 0));
    EXPECT_TRUE(std::isfinite(s.GetTransform().Position().x));

    log.Clear();
    PhysicsOf().SetGravity({0, std::numeric_limits<float>::quiet_NaN(), 0});
    PhysicsOf().Step(-1.0f);
    PhysicsOf().Step(std::numeric_limits<float>::infinity());
    // One error for each refused call; the gravity in force and the world stay as they were.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(PhysicsOf().Gravity(), Vector3(0, -9.81f, 0));
}

// Receives what the field reader reports. References resolve to null, as the fields read here name
// no other object, and each reason is copied into a string of its own because a string_view does
// not own its text.
class CollectErrors : public FieldReadContext {
  public:
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    void Error(const JsonNode&, std::string_view reason) override { errors.emplace_back(reason); }
    std::vector<std::string> errors;
};

class PhysicsTypesTest : public PhysicsTest {
  protected:
    // Creates the component by class name and reads its fields from content
    // text, then tells it the fields changed, as the content loader does.
    Component& FromContent(const char* typeName, const char* fields) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        EXPECT_NE(type, nullptr) << typeName;
        Entity& e = Make(typeName, {0, 0, 0});
        // The class is known only by name at run time, so the instance, key and hooks come from
        // its TypeInfo instead of from a template argument.
        Component& c = e.AttachComponent(type->create(), type->typeKey, type->hooks, type);
        const JsonParseResult parsed = JsonReader::Parse(fields);
        EXPECT_TRUE(parsed.Ok());
        EXPECT_TRUE(ReadFields(*type, c, parsed.Document().Root(), context));
        c.OnValueChanged();
        return c;
    }
    // Shared by the calls of a test, so one check at the end covers every component read.
    CollectErrors context;
};

TEST_F(PhysicsTypesTest, ContentCreatesTheComponentsByNameWithTheirDesignerFields) {
    RegisterPhysicsTypes();
    // Registering twice must do no harm; the exact field lists at the end would show doubled
    // entries.
    RegisterPhysicsTypes();
    auto& sphere = static_cast<SphereCollider&>(FromContent(
        "SphereCollider", R"({"radius": 2.5, "center": [1, 0, 0], "isTrigger": true})"));
    EXPECT_EQ(sphere.Radius(), 2.5f);
    EXPECT_EQ(sphere.center.x, 1.0f);
    EXPECT_TRUE(sphere.isTrigger);
    // A point test: centre 1 plus radius 2.5 reaches x 3.5, so 3.4 is inside only if both fields
    // took effect.
    EXPECT_EQ(PhysicsOf().OverlapSphere({3.4f, 0, 0}, 0.0f), (std::vector<Collider*>{&sphere}));

    auto& box = static_cast<BoxCollider&>(FromContent("BoxCollider", R"({"size": [4, 0.5, 2]})"));
    EXPECT_EQ(box.Size(), Vector3(4, 0.5f, 2));

    auto& body = static_cast<RigidBody&>(FromContent(
        "RigidBody",
        R"({"velocity": [0, 1, 0], "mass": 3, "isKinematic": true, "useGravity": false})"));
    EXPECT_EQ(body.velocity, Vector3(0, 1, 0));
    EXPECT_EQ(body.mass, 3.0f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.useGravity);
    EXPECT_TRUE(context.errors.empty());

    const auto names = [](const TypeInfo& info) {
        std::vector<std::string> out;
        for (const FieldInfo& f : info.fields)
            out.push_back(f.name);
        return out;
    };
    using V = std::vector<std::string>;
    // Compares names and order, so adding, renaming or reordering a designer field fails here
    // until the list is changed too.
    EXPECT_EQ(names(*TypeRegistry::Find("SphereCollider")), (V{"isTrigger", "center", "radius"}));
    EXPECT_EQ(names(*TypeRegistry::Find("RigidBody")),
              (V{"velocity", "mass", "isKinematic", "useGravity"}));
}

}  // namespace
}  // namespace platform::test3d
