// Trigger enter and leave in the x-y plane.

#include <string>
#include <vector>

#include "tests/physics/physics_2d_fixture.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class Trigger2DTest : public Physics2DTest {};

TEST_F(Trigger2DTest, EnterWhenShapesStartToOverlapAndLeaveWhenTheyStopToBothEntities) {
    auto& area = Circle("area", {0, 0}, 1.0f, true);
    auto& mover = Box("mover", {5, 0}, {1, 1});
    Listen(area, "A");
    Listen(mover, "M1");
    // Two listeners on one entity both hear each notice, in the order they were added.
    Listen(mover, "M2");
    Frames(2);
    EXPECT_TRUE(journal.empty());

    MoveTo(mover, {1.4f, 0});  // box edge at 0.9: inside the circle
    Frames(1);
    EXPECT_EQ(journal, (Lines{"A enter mover", "M1 enter area", "M2 enter area"}));

    journal.clear();
    Frames(3);  // staying inside says nothing more
    EXPECT_TRUE(journal.empty());

    MoveTo(mover, {1.6f, 0});  // edge at 1.1: out
    Frames(1);
    EXPECT_EQ(journal, (Lines{"A leave mover", "M1 leave area", "M2 leave area"}));
}

TEST_F(Trigger2DTest, PairsWithoutRigidBodiesAndTriggerPairsNotifyOncePerPair) {
    auto& t1 = Circle("t1", {0, 0}, 1.0f, true);
    // 1.5 apart with radii of 1, so they overlap. Neither has a body, and being triggers on both
    // sides does not double the notices.
    auto& t2 = Circle("t2", {1.5f, 0}, 1.0f, true);
    Listen(t1, "T1");
    Listen(t2, "T2");
    Frames(1);
    EXPECT_EQ(journal, (Lines{"T1 enter t2", "T2 enter t1"}));
}

TEST_F(Trigger2DTest, EachColliderOfAnEntityIsItsOwnPairAndAnEntityNeverTriggersItself) {
    auto& area = Circle("area", {0, 0}, 1.0f, true);
    Entity& target = Place("target", {0.5f, 0});
    target.AddComponent<CircleCollider2D>().radius = 0.2f;
    auto& second = target.AddComponent<BoxCollider2D>();
    second.size = {0.3f, 0.3f};
    // A trigger of its own: it overlaps its siblings (no notice) and the area (a notice).
    target.AddComponent<CircleCollider2D>().isTrigger = true;
    Listen(area, "A");
    Frames(1);
    // Pairs are kept per collider, so the three colliders of target give three lines; the lines
    // are equal because the name is the entity's.
    EXPECT_EQ(journal, (Lines{"A enter target", "A enter target", "A enter target"}));
}

TEST_F(Trigger2DTest, DeactivatingOrDestroyingSendsNoLeaveAndComingBackEntersAgain) {
    auto& area = Circle("area", {0, 0}, 1.0f, true);
    auto& a = Circle("a", {0.5f, 0}, 0.2f);
    auto& b = Circle("b", {-0.5f, 0}, 0.2f);
    auto& c = Circle("c", {0, 0.5f}, 0.2f);
    Listen(area, "A");
    Frames(1);
    ASSERT_EQ(journal.size(), 3u);
    journal.clear();

    // Three ways to stop taking part: inactive entity, destroyed entity, disabled collider. The
    // pairs are dropped without a leave, although the overlap ends.
    a.GetEntity().SetActive(false);
    world.Destroy(b.GetEntity());
    c.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(journal.empty());

    a.GetEntity().SetActive(true);
    c.SetEnabled(true);
    Frames(1);
    // b is gone for good. The other pairs were forgotten, so the unchanged overlap counts as new.
    EXPECT_EQ(journal, (Lines{"A enter a", "A enter c"}));
}

TEST_F(Trigger2DTest, DisablingAndEnablingWithinOneFrameIsANewPair) {
    auto& area = Circle("area", {0, 0}, 1.0f, true);
    auto& a = Circle("a", {0.5f, 0}, 0.2f);
    Listen(area, "A");
    Frames(1);
    journal.clear();
    a.SetEnabled(false);
    // No step sees the collider disabled, and the overlap is the same before and after. Still the
    // old pair must end, silently, and a new one begin.
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (Lines{"A enter a"}));
}

TEST_F(Trigger2DTest, AColliderDestroyedInItsOwnNotificationEndsItsPairsQuietly) {
    auto& area = Circle("area", {0, 0}, 1.0f, true);
    auto& doomed = Circle("doomed", {0.5f, 0}, 0.2f);
    auto& other = Circle("other", {-0.5f, 0}, 0.2f);
    Listen(area, "A");
    // D1 destroys the entity inside its own call, so D2, added after it, must no longer be called.
    Listen(doomed, "D1").destroyOwnEntityOnEnter = true;
    Listen(doomed, "D2");
    Listen(other, "O");
    Frames(1);
    // The area (lower InstanceId) hears first; the doomed side dies in D1's call.
    EXPECT_EQ(journal, (Lines{"A enter doomed", "D1 enter area", "A enter other", "O enter area"}));
    journal.clear();
    MoveTo(other, {5, 0});
    // The pair with the doomed collider is gone, so no leave for it appears here either.
    Frames(2);
    EXPECT_EQ(journal, (Lines{"A leave other", "O leave area"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(Trigger2DTest, NoticesArriveAfterTheFrameInTheOrderOfTheInstanceIdPairs) {
    auto& t1 = Circle("t1", {0, 0}, 1.0f, true);
    auto& t2 = Circle("t2", {10, 0}, 1.0f, true);
    // Created last, so x has the highest InstanceId.
    auto& x = Circle("x", {20, 0}, 0.2f);
    Listen(t1, "T1");
    Listen(t2, "T2");
    Frames(1);
    // x moves into t2 first, then t1 moves onto x: delivery follows the pairs, not the moves.
    MoveTo(x, {10, 0});
    MoveTo(t1, {10, 0.5f});
    Frames(1);
    // The pairs are (t1, t2), (t1, x) and (t2, x), with the lower id told first in each. x has no
    // listener, so its side is silent.
    EXPECT_EQ(journal, (Lines{"T1 enter t2", "T2 enter t1", "T1 enter x", "T2 enter x"}));
}

TEST_F(Trigger2DTest, ABodyMovedByItsVelocityEntersAndLeavesOnItsWay) {
    auto& area = Box("area", {0, 0}, {1, 1}, true);
    auto& bullet = Circle("bullet", {-2, 0}, 0.1f);
    auto& body = bullet.GetEntity().AddComponent<RigidBody2D>();
    body.gravityScale = 0.0f;
    body.SetVelocity({10, 0});
    Listen(area, "A");
    // After these frames the bullet is at x = 0, in the middle of the area; its radius of 0.1
    // widens the span of overlap to -0.6..0.6. Ten more frames take it to 2.
    Frames(10);  // 0.2 s at 10 units/s: in at 0.14 s of flight, out at 0.26 s
    EXPECT_EQ(journal, (Lines{"A enter bullet"}));
    Frames(10);
    EXPECT_EQ(journal, (Lines{"A enter bullet", "A leave bullet"}));
}

TEST_F(Trigger2DTest, ChangingATriggerShapeIsSeenAtTheNextStep) {
    auto& area = Circle("area", {0, 0}, 0.5f, true);
    Circle("x", {1.0f, 0}, 0.2f);
    Listen(area, "A");
    Frames(1);
    EXPECT_TRUE(journal.empty());
    // The edge of x is 0.8 from the centre: outside 0.5, inside 1.
    area.radius = 1.0f;  // written directly: picked up by the step
    Frames(1);
    EXPECT_EQ(journal, (Lines{"A enter x"}));
    // Halves the radius of 1 in effect, so 0.8 is outside again.
    area.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    Frames(1);
    EXPECT_EQ(journal, (Lines{"A enter x", "A leave x"}));
}

}  // namespace
}  // namespace platform::test
