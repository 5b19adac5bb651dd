/*
 * Checks a transform's placement maths, its parent and child links, its change flags and its
 * memory layout against values worked out by hand. The tests share a fixture whose world holds a
 * moved, turned and scaled parent with one child, so a child's expected world values pass through
 * all three parts of the parent's pose. GoogleTest builds a fresh fixture for each test, but the
 * steps inside a test build on one another, so moving or dropping one shifts the numbers after it.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {
namespace {

// The tolerance is absolute and applies to each axis, as rotations leave small rounding errors.
// EXPECT lets the other axes and the rest of the test run after a mismatch. Both vectors are
// printed because the failure is reported at a line in this helper, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance)
        << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance)
        << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance)
        << actual.ToString() << " vs " << expected.ToString();
}

class TransformTest : public ::testing::Test {
  protected:
    // parent at (1, 2, 3), turned 90 degrees about y, scaled 2; child at local (0, 0, 1).
    void SetUp() override {
        parent.SetLocalPosition(Vector3(1, 2, 3));
        parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent.SetLocalScale(Vector3(2, 2, 2));
        // Passing false keeps the child's local rotation and scale, so the parent's turn and its
        // scale of 2 show in the child's world values instead of being cancelled out.
        child.SetParent(&parent, false);
        child.SetLocalPosition(Vector3(0, 0, 1));
    }

    // Must stay above the two references: members are initialised in declaration order, and their
    // initialisers create entities in this world.
    World world;
    Transform& parent = world.CreateEntity("parent").GetTransform();
    Transform& child = world.CreateEntity("child").GetTransform();
};

TEST_F(TransformTest, WorldValuesComposeParentTranslationRotationAndScale) {
    // (0,0,1) scaled by 2 -> (0,0,2), turned right by 90 -> (2,0,0), moved -> (3,2,3).
    ExpectNear(child.Position(), Vector3(3, 2, 3));
    ExpectNear(child.Forward(), Vector3(1, 0, 0));
    ExpectNear(child.Right(), Vector3(0, 0, -1));
    ExpectNear(child.Up(), Vector3(0, 1, 0));
    ExpectNear(child.LossyScale(), Vector3(2, 2, 2));

    // The world offset from the parent is (0, 0, 2). Turned back it is (-2, 0, 0), and divided by
    // the scale of 2 it gives (-1, 0, 0).
    child.SetPosition(Vector3(1, 2, 5));  // the parent's -x axis points along world +z
    ExpectNear(child.LocalPosition(), Vector3(-1, 0, 0));
    ExpectNear(child.Position(), Vector3(1, 2, 5));
}

TEST_F(TransformTest, PointsDirectionsAndVectorsUseTheirOwnPartsOfTheMatrix) {
    // A point takes scale, rotation and translation, a direction only the rotation, so its length
    // stays 1, and a vector takes rotation and scale, so its length becomes 2.
    ExpectNear(parent.PointToWorld(Vector3(0, 0, 1)), Vector3(3, 2, 3));
    ExpectNear(parent.DirectionToWorld(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(parent.VectorToWorld(Vector3(0, 0, 1)), Vector3(2, 0, 0));
    ExpectNear(parent.PointToLocal(Vector3(3, 2, 3)), Vector3(0, 0, 1));
    ExpectNear(parent.DirectionToLocal(Vector3(1, 0, 0)), Vector3(0, 0, 1));
    ExpectNear(parent.VectorToLocal(Vector3(2, 0, 0)), Vector3(0, 0, 1));
}

TEST_F(TransformTest, TranslateAndRotateInOwnAndWorldSpace) {
    struct Case {
        const char* name;
        Space space;
        Vector3 expectedPosition;
    };
    // A move of 1 along the turned forward goes from x = 1 to x = 2; if the scale counted, it
    // would end at x = 3.
    const Case cases[] = {{"self: along its forward, no scale", Space::Self, Vector3(2, 2, 3)},
                          {"world: along world z", Space::World, Vector3(1, 2, 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same place, or the second would begin where the first one
        // ended.
        parent.SetPosition(Vector3(1, 2, 3));
        parent.Translate(Vector3(0, 0, 1), c.space);
        ExpectNear(parent.Position(), c.expectedPosition);
    }

    // Own space: local * Euler(e); world space: Euler(e) * rotation.
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.Rotate(Vector3(90, 0, 0), Space::Self);  // pitch about its own right axis
    ExpectNear(parent.Forward(), Vector3(0, -1, 0));
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.Rotate(Vector3(90, 0, 0), Space::World);  // about world x: forward (1,0,0) stays
    ExpectNear(parent.Forward(), Vector3(1, 0, 0));
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsAndLookAtAimsTheForwardAxis) {
    Transform& t = world.CreateEntity("t").GetTransform();
    t.SetPosition(Vector3(1, 0, 0));
    t.RotateAbout(Vector3::Zero(), Vector3::Up(), 90);
    ExpectNear(t.Position(), Vector3(0, 0, -1));
    ExpectNear(t.Forward(), Vector3(1, 0, 0));

    // The turn above left t at (0, 0, -1), so the target lies straight along world +z.
    t.LookAt(Vector3(0, 0, 5));
    ExpectNear(t.Forward(), Vector3(0, 0, 1));
    const Quaternion before = t.Rotation();
    t.LookAt(t.Position());  // looking at itself changes nothing
    EXPECT_TRUE(t.Rotation() == before);
}

TEST_F(TransformTest, AxisSettersReplaceTheRotation) {
    Transform& t = world.CreateEntity("t").GetTransform();
    // Starts from a tilted pose, so that any roll kept by the setter would show in the up axis.
    t.SetLocalRotation(Quaternion::Euler(30, 40, 50));
    t.SetForward(Vector3(1, 0, 0));
    ExpectNear(t.Forward(), Vector3(1, 0, 0));
    ExpectNear(t.Up(), Vector3(0, 1, 0));  // look rotation with world up: the roll is gone
    // The rotation is now not identity, so a setter that turned on from the current pose would
    // miss the expected value.
    t.SetUp(Vector3(1, 0, 0));
    EXPECT_TRUE(t.Rotation() == Quaternion::FromToRotation(Vector3::Up(), Vector3(1, 0, 0)));
    t.SetRight(Vector3(0, 0, 1));
    EXPECT_TRUE(t.Rotation() == Quaternion::FromToRotation(Vector3::Right(), Vector3(0, 0, 1)));
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValuesAsAsked) {
    Transform& other = world.CreateEntity("other").GetTransform();
    other.SetPosition(Vector3(10, 0, 0));

    // The new parent is neither turned nor scaled, so the local position becomes (3, 2, 3) - (10,
    // 0, 0) = (-7, 2, 3), the value that must survive the next change of parent.
    child.SetParent(&other);  // keeps the world pose
    ExpectNear(child.Position(), Vector3(3, 2, 3));
    ExpectNear(child.Forward(), Vector3(1, 0, 0));
    ExpectNear(child.LossyScale(), Vector3(2, 2, 2));

    child.SetParent(&parent, false);  // keeps the local values
    ExpectNear(child.LocalPosition(), Vector3(-7, 2, 3));
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(other.ChildCount(), 0u);

    CaptureLogSink log;
    // Accepting this would close a loop with no root; the call is refused with one logged error
    // and the parent stays a root.
    parent.SetParent(&child);  // its own descendant
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(TransformTest, MovesMarkTheTransformAndItsDescendantsChanged) {
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    parent.SetLocalPosition(Vector3(0, 0, 0));
    EXPECT_TRUE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    // The child's local scale is already 1, so this also shows that writing an equal value counts
    // as a change. The mark goes down the tree, not up to the parent.
    child.SetLocalScale(Vector3(1, 1, 1));
    EXPECT_FALSE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAsTheyComeGoAndChangePlaces) {
    // The first child is held in place and more in a block of their own: the
    // order must hold across both, growing and shrinking.
    std::vector<Transform*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(&world.CreateEntity("c" + std::to_string(i)).GetTransform());
    // Lists the children forwards, then backwards with "<" before each name, so both directions of
    // iteration are checked in one string.
    const auto names = [this] {
        std::string all;
        for (const Transform* t : child.Children())
            all += t->GetEntity().Name() + " ";
        for (auto t = child.Children().rbegin(); t != child.Children().rend(); ++t)
            all += "<" + (*t)->GetEntity().Name();
        return all;
    };
    made[0]->SetParent(&child);
    EXPECT_EQ(names(), "c0 <c0");
    for (int i = 1; i < 6; ++i)
        made[static_cast<std::size_t>(i)]->SetParent(&child);
    EXPECT_EQ(names(), "c0 c1 c2 c3 c4 c5 <c5<c4<c3<c2<c1<c0");
    // The order goes from c5 c0 c1 c2 c3 c4 to c5 c1 c2 c3 c4 c0, then c2 moves from index 2 to 3.
    // The index given is the final place, counted with c2 already taken out.
    made[5]->SetSiblingIndex(0);
    made[0]->SetSiblingIndex(99);  // past the end: the last place
    made[2]->SetSiblingIndex(3);
    EXPECT_EQ(names(), "c5 c1 c3 c2 c4 c0 <c0<c4<c2<c3<c1<c5");
    EXPECT_EQ(made[2]->SiblingIndex(), 3u);
    EXPECT_EQ(&child.GetChild(1), made[1]);
    // Takes children from the middle, the front and the back, one of them straight to another
    // parent, so each way of closing the gap is covered.
    made[3]->SetParent(nullptr);
    made[5]->SetParent(&parent);
    made[0]->SetParent(nullptr);
    made[1]->SetParent(nullptr);
    EXPECT_EQ(names(), "c2 c4 <c4<c2");
    made[2]->SetParent(nullptr);
    EXPECT_EQ(names(), "c4 <c4");
    made[4]->SetParent(nullptr);
    EXPECT_EQ(child.ChildCount(), 0u);
    EXPECT_EQ(names(), "");
    // A move still reaches every descendant, one child or several.
    made[0]->SetParent(&child);
    made[1]->SetParent(made[0]);
    made[2]->SetParent(made[0]);
    for (Transform* t : made)
        t->SetHasChanged(false);
    // The mark passes through child, which has one child, to c0, which has two; c3 is a root by
    // now and must stay unmarked.
    parent.Translate(Vector3(1, 0, 0));
    EXPECT_TRUE(made[0]->HasChanged());
    EXPECT_TRUE(made[1]->HasChanged());
    EXPECT_TRUE(made[2]->HasChanged());
    EXPECT_FALSE(made[3]->HasChanged());
}

TEST_F(TransformTest, WhatAMoveReadsLiesInTheTransformsThirdCacheLine) {
    if (sizeof(void*) != 8) GTEST_SKIP() << "the layout is made for 64-bit builds";
    // Works because the accessors return references to the stored fields, so their addresses can
    // be measured from the object's start.
    const auto offset = [this](const void* field) {
        return reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(&parent);
    };
    // With 64-byte lines the third one spans bytes 128 to 191, so the position opens it and the
    // scale must end by 192.
    EXPECT_EQ(offset(&parent.LocalPosition()), 128);
    EXPECT_GE(offset(&parent.LocalRotation()), 128);
    EXPECT_LE(offset(&parent.LocalScale()) + static_cast<std::ptrdiff_t>(sizeof(Vector3)), 192);
    // The parent, the first watch and the flags follow the scale, within the 192 bytes.
    EXPECT_EQ(sizeof(Transform), 192u);
}

TEST_F(TransformTest, FindWalksChildPaths) {
    Transform& grandchild = world.CreateEntity("tip").GetTransform();
    grandchild.SetParent(&child);
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_EQ(parent.Find("child/tip"), &grandchild);
    // Each path step matches direct children only, so a grandchild's bare name finds nothing.
    EXPECT_EQ(parent.Find("tip"), nullptr);
    // The world's path starts with the root's own name, and the result is the entity, not its
    // transform.
    EXPECT_EQ(world.Find("parent/child/tip"), &grandchild.GetEntity());
}

}  // namespace
}  // namespace platform
