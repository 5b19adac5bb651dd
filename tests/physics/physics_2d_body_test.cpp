// Rigid bodies in the x-y plane: movement, write-back to transforms, collisions.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/physics/physics_2d_fixture.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

// Body() switches gravity off for the bodies it adds, so in these tests a position is normally the
// start plus velocity times time, at 0.02 s a frame.
class Body2DTest : public Physics2DTest {
  protected:
    // Adds the body to the entity that already carries the collider c. The returned reference lets
    // a test change mass or gravityScale by a direct write before the first step.
    RigidBody2D& Body(Component& c, RigidbodyType2D type, Vector2 velocity = {0, 0}) {
        auto& b = c.GetEntity().AddComponent<RigidBody2D>();
        b.SetBodyType(type);
        b.gravityScale = 0.0f;
        b.SetVelocity(velocity);
        return b;
    }
};

TEST_F(Body2DTest, VelocityMovesTheTransformInXAndYAndKeepsZAndTilt) {
    auto& c = Circle("ball", {0, 0}, 0.5f);
    c.GetTransform().SetPosition({0, 0, 3});
    c.GetTransform().SetRotation(Quaternion::Euler(10, 0, 0));
    auto& body = Body(c, RigidbodyType2D::Dynamic, {2, -1});
    // Degrees per second, so one second gives the quarter turn expected below.
    body.SetAngularVelocity(90);
    Frames(50);  // one second
    const Vector3 p = c.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, -1.0f, 1e-3f);
    // Compared exactly: the 2D simulation has no z, so the write-back must hand on the value the
    // transform had.
    EXPECT_EQ(p.z, 3.0f);
    // A quarter turn about z on top of the tilt the transform had.
    const Quaternion expected = Quaternion::AngleAxis(90, {0, 0, 1}) * Quaternion::Euler(10, 0, 0);
    // q and -q describe the same rotation, hence abs. A dot product of 0.99999 allows an error of
    // about half a degree.
    EXPECT_GT(std::abs(Quaternion::Dot(c.GetTransform().Rotation(), expected)), 0.99999f);
    EXPECT_NEAR(body.Position().x, 2.0f, 1e-3f);
}

TEST_F(Body2DTest, GravityPullsDynamicBodiesOnlyAndKinematicOnesKeepTheirVelocity) {
    auto& falling = Circle("falling", {0, 0}, 0.5f);
    auto& kinematic = Circle("kinematic", {10, 0}, 0.5f);
    falling.GetEntity().AddComponent<RigidBody2D>();
    // Gravity is scaled back to 1 here, so it is the kinematic type and not a zero scale that
    // holds y at 0.
    Body(kinematic, RigidbodyType2D::Kinematic, {1, 0}).gravityScale = 1.0f;
    Frames(50);
    EXPECT_LT(falling.GetTransform().Position().y, -4.0f);
    EXPECT_NEAR(kinematic.GetTransform().Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(kinematic.GetTransform().Position().x, 11.0f, 1e-3f);
}

TEST_F(Body2DTest, AFastBodyCoversItsWholeDistanceInOneFrame) {
    auto& bullet = Circle("bullet", {0, 0}, 0.1f);
    Body(bullet, RigidbodyType2D::Dynamic, {500, 0});
    Frames(1);  // 10 units: farther than Box2D moves a body in one step
    // 500 units/s for 0.02 s is 10 units; a body held to Box2D's limit for a single step would
    // stop short of that.
    EXPECT_NEAR(bullet.GetTransform().Position().x, 10.0f, 1e-3f);
}

TEST_F(Body2DTest, MovingTheTransformTeleportsTheBody) {
    auto& c = Circle("ball", {0, 0}, 0.5f);
    auto& body = Body(c, RigidbodyType2D::Dynamic, {1, 0});
    Frames(1);
    MoveTo(c, {-5, 5});
    // Still the result of the first frame, 1 unit/s for 0.02 s, although the transform already
    // reads -5.
    EXPECT_NEAR(body.Position().x, 0.02f, 1e-4f);  // the body follows at the next step or query
    Frames(1);
    // The step takes over the new position first and then moves on from it: -5 + 0.02.
    EXPECT_NEAR(c.GetTransform().Position().x, -4.98f, 1e-4f);
    EXPECT_NEAR(c.GetTransform().Position().y, 5.0f, 1e-4f);
    // The jump must not be read as motion: 5.02 units in one frame would be 251 units/s.
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Body2DTest, CollidersRideTheirBodyAndStayPutWhileItIsDisabled) {
    auto& c = Circle("ball", {0, 0}, 0.5f);
    auto& body = Body(c, RigidbodyType2D::Dynamic, {5, 0});
    Frames(10);
    EXPECT_EQ(physics().Raycast({1.0f, 5}, {0, -1}).collider, &c);  // at x = 1 now
    body.SetEnabled(false);
    Frames(10);
    EXPECT_NEAR(c.GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(physics().Raycast({1.0f, 5}, {0, -1}).collider, &c);
    body.SetEnabled(true);  // the velocity it had is handed back
    Frames(10);
    // 10 more frames at 5 units/s add 1. A velocity lost while disabled would leave x at 1.
    EXPECT_NEAR(c.GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_EQ(physics().BodyCount(), 1u);
}

TEST_F(Body2DTest, QueriesAfterAStepSeeTheMovedBodiesAndTheChildrenTheyCarry) {
    auto& ship = Circle("ship", {0, 0}, 0.5f);
    Body(ship, RigidbodyType2D::Kinematic, {10, 0});
    auto& turret = Circle("turret", {0, 3}, 0.25f);  // a child with a collider of its own
    turret.GetTransform().SetParent(&ship.GetTransform());
    auto& loner = Circle("loner", {0, -10}, 0.5f);
    Body(loner, RigidbodyType2D::Kinematic, {0, 50});
    Frames(5);  // 1 unit to the right for the ship, 5 up for the loner
    // Radius 0 makes the overlap a point test. The turret has no body of its own and is carried 1
    // unit to the right by its parent's transform.
    EXPECT_EQ(physics().OverlapCircle({1, 3}, 0.0f), &turret);
    EXPECT_EQ(physics().OverlapCircle({1, 0}, 0.0f), &ship);
    EXPECT_FALSE(physics().OverlapCircle({0, 3}, 0.0f));
    // Without children on the moving bodies, the step itself keeps every proxy in step.
    ship.GetEntity().SetActive(false);
    Frames(5);
    EXPECT_EQ(physics().OverlapCircle({0, 0}, 0.0f), &loner);
}

TEST_F(Body2DTest, ADynamicBodyHittingAWallNotifiesBothSidesWithContacts) {
    auto& wall = Box("wall", {2, 0}, {1, 4});
    auto& ball = Circle("ball", {0, 0}, 0.5f);
    auto& body = Body(ball, RigidbodyType2D::Dynamic, {5, 0});
    auto& wallEar = Listen(wall, "W");
    auto& ballEar = Listen(ball, "B");
    // The wall's face is at x = 1.5, so the ball touches it with its centre at 1, after 0.2 s or
    // 10 frames. The other 10 frames must add no second notice.
    Frames(20);
    EXPECT_EQ(journal, (Lines{"W hit ball", "B hit wall"}));
    ASSERT_EQ(wallEar.collisions.size(), 1u);
    ASSERT_EQ(ballEar.collisions.size(), 1u);

    const Collision2D& atWall = wallEar.collisions[0];
    EXPECT_EQ(atWall.collider.Get(), &ball);
    EXPECT_EQ(atWall.ownCollider.Get(), &wall);
    EXPECT_EQ(atWall.transform.Get(), &ball.GetTransform());
    EXPECT_EQ(atWall.rigidbody.Get(), &body);
    ASSERT_GE(atWall.ContactCount(), 1u);
    // Towards the receiver: the wall hears a normal pointing at itself (+x).
    EXPECT_NEAR(atWall.GetContact(0).normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(atWall.GetContact(0).point.x, 1.5f, 0.05f);
    // Velocity of the other side minus the receiver's own, from before the impact: 5 - 0 here and
    // 0 - 5 for the ball.
    EXPECT_NEAR(atWall.relativeVelocity.x, 5.0f, 1e-3f);

    const Collision2D& atBall = ballEar.collisions[0];
    EXPECT_EQ(atBall.collider.Get(), &wall);
    EXPECT_FALSE(atBall.rigidbody);
    EXPECT_NEAR(atBall.GetContact(0).normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(atBall.relativeVelocity.x, -5.0f, 1e-3f);
    EXPECT_LT(ball.GetTransform().Position().x, 1.0f);  // stopped by the wall
}

TEST_F(Body2DTest, CollisionsNeedADynamicBodyAndTwoSolidColliders) {
    struct Case {
        const char* name;
        bool firstHasBody;
        RigidbodyType2D first;
        bool secondHasBody;
        RigidbodyType2D second;
        bool secondIsTrigger;
        bool notifies;
    };
    const Case cases[] = {
        {"dynamic-static collider", true, RigidbodyType2D::Dynamic, false, {}, false, true},
        {"dynamic-dynamic", true, RigidbodyType2D::Dynamic, true, RigidbodyType2D::Dynamic, false,
         true},
        {"dynamic-kinematic", true, RigidbodyType2D::Dynamic, true, RigidbodyType2D::Kinematic,
         false, true},
        {"kinematic-kinematic", true, RigidbodyType2D::Kinematic, true, RigidbodyType2D::Kinematic,
         false, false},
        {"kinematic-static collider", true, RigidbodyType2D::Kinematic, false, {}, false, false},
        {"static body-dynamic", true, RigidbodyType2D::Static, true, RigidbodyType2D::Dynamic,
         false, true},
        {"dynamic-trigger", true, RigidbodyType2D::Dynamic, false, {}, true, false},
        {"collider-collider", false, {}, false, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case, so no entity or contact pair carries over to the next one.
        World w;
        Entity& a = w.CreateEntity("a");
        a.AddComponent<CircleCollider2D>();
        Entity& b = w.CreateEntity("b");
        // Close enough for the default circles to overlap from the start, so no velocity is
        // needed.
        b.GetTransform().SetPosition({0.8f, 0, 0});
        b.AddComponent<CircleCollider2D>().SetIsTrigger(c.secondIsTrigger);
        if (c.firstHasBody) a.AddComponent<RigidBody2D>().SetBodyType(c.first);
        if (c.secondHasBody) b.AddComponent<RigidBody2D>().SetBodyType(c.second);
        auto& ear = a.AddComponent<Listener2D>();
        Physics2D::Of(w).SetGravity({0, 0});
        // Two frames, yet a notifying pair is expected to count once, not once per step.
        w.Run(2, FRAME);
        EXPECT_EQ(ear.collisions.size(), c.notifies ? 1u : 0u);
    }
}

TEST_F(Body2DTest, AScaledAndOffsetShapeCollidesWhereItIsDrawn) {
    // The box is 1 x 1 with offset (1, 0), on an entity scaled by 2: it spans x 1..3.
    auto& wall = Box("wall", {0, 0}, {1, 1});
    wall.offset = {1, 0};
    wall.GetTransform().SetLocalScale({2, 2, 1});
    auto& ball = Circle("ball", {6, 0}, 0.25f);
    Body(ball, RigidbodyType2D::Dynamic, {-5, 0});
    Frames(50);
    // The scaled offset puts the box centre at x = 2 with half width 1, so the ball rests at 3 +
    // 0.25. It gets there after 2.75 / 5 = 0.55 s.
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.25f, 0.03f);
    EXPECT_FLOAT_EQ(ball.radius, 0.25f);
}

TEST_F(Body2DTest, MassSetsHowHardABodyIsPushed) {
    physics().SetGravity({0, 0});
    auto& light = Circle("light", {0, 0}, 0.5f);
    auto& heavy = Circle("heavy", {3, 0}, 0.5f);
    Body(light, RigidbodyType2D::Dynamic, {4, 0}).mass = 1.0f;
    Body(heavy, RigidbodyType2D::Dynamic).mass = 100.0f;
    Frames(50);
    // Momentum 4 shared by a total mass of 101 gives about 0.04 if they stick and 0.08 if they
    // bounce fully. Equal masses would give 2 or more.
    EXPECT_LT(heavy.GetComponent<RigidBody2D>()->Velocity().x, 0.2f);
    EXPECT_GT(heavy.GetComponent<RigidBody2D>()->Velocity().x, 0.0f);
}

// The same scene run twice gives the same trace, bit for bit.
std::string RunPile() {
    World w;
    std::ostringstream trace;
    Entity& ground = w.CreateEntity("ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider2D>().SetSize({20, 1});
    std::vector<Transform*> balls;
    for (int i = 0; i < 12; ++i) {
        Entity& e = w.CreateEntity("ball" + std::to_string(i));
        // Four columns only 0.3 apart, each shape 1.2 higher than the one before, so that they
        // fall onto one another off centre.
        e.GetTransform().SetPosition(
            {0.3f * static_cast<float>(i % 4), 1.2f * static_cast<float>(i), 0});
        if (i % 2 == 0) {
            e.AddComponent<CircleCollider2D>().SetRadius(0.4f);
        } else {
            e.AddComponent<BoxCollider2D>().SetSize({0.7f, 0.5f});
        }
        e.AddComponent<RigidBody2D>();
        balls.push_back(&e.GetTransform());
    }
    w.Run(120, 1.0 / 60.0);
    // Nine significant digits tell any two different float values apart; the default six would
    // hide small differences.
    trace.precision(9);
    for (Transform* t : balls)
        trace << t->Position().x << "," << t->Position().y << "," << t->EulerAngles().z << ";";
    return trace.str();
}

TEST_F(Body2DTest, RunsAreReproducible) {
    const std::string first = RunPile();
    // The second world is built in the same process, so leftover state from the first run that
    // changed the outcome would show as a difference.
    EXPECT_EQ(first, RunPile());
}

}  // namespace
}  // namespace platform::test
