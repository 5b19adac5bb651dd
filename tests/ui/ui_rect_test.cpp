/*
 * Checks how a UiRect turns anchors, pivot, size delta and anchored position into a size and a
 * local position, and how these respond when the parent is resized, turned, scaled or swapped.
 * Most of the work is done on children of one 400 x 200 parent, whose values are read back against
 * hand-worked numbers. Later tests cover the size-change hook, copies of templates, bad numbers
 * and the lookup of properties by name.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/math/quaternion.h"
#include "tests/ui/ui_fixture.h"

namespace platform {
namespace {

class UiRectTest : public UiFixture {
  protected:
    // A root rectangle of 400 x 200 with its pivot in the middle: its rect
    // runs from (-200, -100) to (200, 100).
    Entity& parent = world.CreateEntity<UiRect>("Parent");
    // Initialised from parent, so it must stay declared after it: members are set up in
    // declaration order.
    UiRect& parentRect = RectOf(parent);

    void SetUp() override { parentRect.SetSizeDelta({400.0f, 200.0f}); }

    UiRect& Child(const std::string& name = "Child") {
        Entity& e = world.CreateEntity<UiRect>(name);
        e.GetTransform().SetParent(&parent.GetTransform(), false);
        return RectOf(e);
    }
};

// Size is the parent's size times the anchor span, plus the size delta. Local position is the
// parent's corner plus the point between the anchors picked by the pivot, plus the anchored
// position. For the last case: width 400 * (0.75 - 0.25) + 10 = 210, the anchors lie at x -100 and
// 100, and pivot x 1 picks 100.
TEST_F(UiRectTest, LaysOutByAnchorsPivotAndSizeDelta) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        Vector2 local;
    };
    const Case cases[] = {
        {"fixed at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 40},
         {10, 20},
         {-50, -20, 100, 40},
         {10, 20}},
        {"fixed at the bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 40},
         {5, 5},
         {0, 0, 100, 40},
         {-195, -95}},
        {"stretched both ways, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -10},
         {0, 0},
         {-190, -95, 380, 190},
         {0, 0}},
        {"stretched along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 30},
         {0, -5},
         {-200, -30, 400, 30},
         {0, 95}},
        {"half stretched, pivot at the right",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {1, 0},
         {10, 20},
         {0, 0},
         {-210, 0, 210, 20},
         {100, 0}},
    };
    for (const Case& c : cases) {
        UiRect& rect = Child(c.what);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        // The rect is measured from the pivot, so its corner is minus pivot times size: pivot (1,
        // 0) and width 210 put x at -210.
        const Rect r = rect.GetRect();
        EXPECT_NEAR(r.x, c.rect.x, NEAR) << c.what;
        EXPECT_NEAR(r.y, c.rect.y, NEAR) << c.what;
        EXPECT_NEAR(r.width, c.rect.width, NEAR) << c.what;
        EXPECT_NEAR(r.height, c.rect.height, NEAR) << c.what;
        EXPECT_NEAR(rect.LocalPosition().x, c.local.x, NEAR) << c.what;
        EXPECT_NEAR(rect.LocalPosition().y, c.local.y, NEAR) << c.what;
        EXPECT_VEC2_NEAR(rect.AnchoredPosition(), c.anchored);
    }
}

TEST_F(UiRectTest, LocalPositionAndAnchoredPositionMoveTogether) {
    UiRect& rect = Child();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({30, 40});
    // The bottom-left anchor lies at (-200, -100), so (30, 40) is local (-170, -60); the step of
    // (5, -5) gives (-165, -65), which is (35, 35) from the anchor. The z of 7 has no place in the
    // anchored position and is kept by the local position alone.
    rect.SetLocalPosition(rect.LocalPosition() + Vector3{5, -5, 7});
    EXPECT_VEC2_NEAR(rect.AnchoredPosition(), Vector2(35, 35));
    EXPECT_NEAR(rect.LocalPosition().z, 7.0f, NEAR);
    // The parent has no turn or scale here, so a world step equals a local one.
    rect.Translate({1, 1, 0}, Space::World);
    EXPECT_VEC2_NEAR(rect.AnchoredPosition(), Vector2(36, 36));
    // A change of the parent's size keeps the anchored position and moves the
    // rectangle with its anchors.
    parentRect.SetSizeDelta({600, 200});
    EXPECT_VEC2_NEAR(rect.AnchoredPosition(), Vector2(36, 36));
    EXPECT_NEAR(rect.LocalPosition().x, -300.0f + 36.0f, NEAR);
}

TEST_F(UiRectTest, WorldCornersFollowRotationAndScale) {
    parent.GetTransform().SetPosition({100, 50, 0});
    parent.GetTransform().SetRotation(Quaternion::Euler({0, 0, 90}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    UiRect& rect = Child();
    rect.SetSizeDelta({10, 20});
    // The corners start at the lower left and go round by the upper left. The first one traced:
    // (-5, -10) doubles to (-10, -20), turns to (20, -10), and moves by the parent's (100, 50) to
    // (120, 40).
    const auto corners = rect.WorldCorners();
    // Local corners (-5, -10), (-5, 10), (5, 10), (5, -10), doubled and turned
    // a quarter to the left: (x, y) becomes (-y, x).
    EXPECT_VEC3_NEAR(corners[0], Vector3(120, 40, 0));
    EXPECT_VEC3_NEAR(corners[1], Vector3(80, 40, 0));
    EXPECT_VEC3_NEAR(corners[2], Vector3(80, 60, 0));
    EXPECT_VEC3_NEAR(corners[3], Vector3(120, 60, 0));
}

TEST_F(UiRectTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    Entity& other = world.CreateEntity<UiRect>("Other");
    UiRect& otherRect = RectOf(other);
    otherRect.SetSizeDelta({100, 100});
    other.GetTransform().SetPosition({100, 0, 0});
    other.GetTransform().SetLocalScale({2, 2, 2});

    UiRect& kept = Child("kept");
    kept.SetAnchoredPosition({10, 0});
    // Keeping the world pose rewrites the local values: x becomes (10 - 100) / 2 = -45 and the
    // scale 1 / 2, which undo the new parent's offset and doubling.
    kept.SetParent(&other.GetTransform(), true);
    EXPECT_VEC3_NEAR(kept.Position(), Vector3(10, 0, 0));
    EXPECT_VEC3_NEAR(kept.LocalPosition(), Vector3(-45, 0, 0));
    EXPECT_VEC3_NEAR(kept.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_VEC2_NEAR(kept.AnchoredPosition(), Vector2(-45, 0));

    // Stretched anchors take the new parent's size; the local values stay.
    UiRect& local = Child("local");
    local.SetAnchorMin({0, 0});
    local.SetAnchorMax({1, 1});
    local.SetSizeDelta({0, 0});
    local.SetAnchoredPosition({10, 0});
    // The anchors now span the 100 x 100 parent, so a zero size delta yields 100 x 100, where the
    // old parent gave 400 x 200.
    local.SetParent(&other.GetTransform(), false);
    EXPECT_VEC3_NEAR(local.LocalPosition(), Vector3(10, 0, 0));
    EXPECT_VEC3_NEAR(local.LocalScale(), Vector3(1, 1, 1));
    EXPECT_VEC2_NEAR(local.Size(), Vector2(100, 100));
    EXPECT_VEC2_NEAR(local.AnchoredPosition(), Vector2(10, 0));
}

// Records each dimensions-changed hook with the sizes it sees.
std::vector<std::string>* hookLog = nullptr;
// Reads its own size and its first child's from inside the hook, so a hook run before the layout
// below was settled would log a stale number. Both lookups are dereferenced unchecked: the probe's
// entity and its first child need a UiRect.
struct DimensionsProbe : Component {
    int calls = 0;
    void OnDimensionsChanged() override {
        ++calls;
        const UiRect* rect = UiRect::Of(GetTransform());
        std::string line = GetEntity().Name() + " " + std::to_string(int(rect->Size().x));
        if (GetTransform().ChildCount() > 0)
            line +=
                " child " + std::to_string(int(UiRect::Of(GetTransform().GetChild(0))->Size().x));
        if (hookLog != nullptr) hookLog->push_back(line);
    }
};

TEST_F(UiRectTest, DimensionChangesReachEachEntityOnceParentsFirstWithEverythingUpToDate) {
    std::vector<std::string> log;
    hookLog = &log;
    UiRect& stretched = Child("stretched");
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetSizeDelta({0, 0});
    Entity& inner = world.CreateEntity<UiRect>("inner");
    inner.GetTransform().SetParent(&stretched, false);
    RectOf(inner).SetAnchorMin({0, 0});
    RectOf(inner).SetAnchorMax({1, 1});
    RectOf(inner).SetSizeDelta({-10, 0});
    UiRect& fixed = Child("fixed");
    fixed.SetSizeDelta({50, 50});
    // The probes go on only after the set-up, so its size changes leave no lines in the log.
    parent.AddComponent<DimensionsProbe>();
    stretched.GetEntity().AddComponent<DimensionsProbe>();
    inner.AddComponent<DimensionsProbe>();
    auto& fixedProbe = fixed.GetEntity().AddComponent<DimensionsProbe>();

    // The new width of 500 gives the stretched child 500 and the inner one 500 - 10 = 490.
    parentRect.SetSizeDelta({500, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"Parent 500 child 500", "stretched 500 child 490",
                                             "inner 490"}));
    EXPECT_EQ(fixedProbe.calls, 0);  // fixed anchors: its size did not change
    log.clear();
    parentRect.SetSizeDelta({500, 200});  // no change, no hook
    parent.GetTransform().SetPosition({7, 7, 0});
    EXPECT_TRUE(log.empty());
    // The world and its probes outlive the local log, so the pointer is cleared before the vector
    // goes away.
    hookLog = nullptr;
}

TEST_F(UiRectTest, TemplateCopiesAreRectanglesWithTheTemplatesValues) {
    Entity& original = world.CreateTemplate<UiRect>("Mark");
    RectOf(original).SetAnchorMin({0, 0});
    RectOf(original).SetAnchorMax({1, 0});
    RectOf(original).SetPivot({0, 0});
    RectOf(original).SetSizeDelta({-20, 30});
    RectOf(original).SetAnchoredPosition({10, 5});
    Entity& copy = world.Copy(original, &parent.GetTransform());
    // This check comes first because RectOf dereferences the same lookup.
    ASSERT_NE(UiRect::Of(copy.GetTransform()), nullptr);
    EXPECT_NE(copy.GetComponent<UiRect>(), nullptr);
    UiRect& rect = RectOf(copy);
    EXPECT_VEC2_NEAR(rect.AnchorMax(), Vector2(1, 0));
    EXPECT_VEC2_NEAR(rect.Size(), Vector2(380, 30));
    EXPECT_VEC2_NEAR(rect.AnchoredPosition(), Vector2(10, 5));
}

TEST_F(UiRectTest, BadValuesAreRefusedOrClampedWithAnErrorNamingTheEntity) {
    CaptureLogSink log;
    UiRect& rect = Child("Bad");
    rect.SetSizeDelta({20, 20});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component refuses the whole vector: the 5 is finite, yet the height stays 20.
    rect.SetSizeDelta({nan, 5});
    rect.SetAnchoredPosition({inf, 0});
    rect.SetPivot({0, -inf});
    EXPECT_VEC2_NEAR(rect.Size(), Vector2(20, 20));
    EXPECT_VEC2_NEAR(rect.AnchoredPosition(), Vector2(0, 0));
    EXPECT_VEC2_NEAR(rect.Pivot(), Vector2(0.5f, 0.5f));
    // Finite values outside 0 to 1 are clamped per component instead of refused: 1.5 becomes 1 and
    // -1 becomes 0, with a single error for the call. With the three refusals above, that makes
    // four.
    rect.SetAnchorMax({1.5f, -1});
    EXPECT_VEC2_NEAR(rect.AnchorMax(), Vector2(1, 0));
    ASSERT_EQ(log.Count(LogLevel::Error), 4u);
    for (const LogRecord& r : log.Records())
        EXPECT_EQ(r.contextName, "Bad");
    EXPECT_TRUE(std::isfinite(rect.GetRect().width) && std::isfinite(rect.GetRect().height));
}

TEST_F(UiRectTest, WatchesReadTheRectangleByName) {
    UiRect& rect = Child();
    rect.SetSizeDelta({12, 34});
    const TypeInfo* type = rect.Type();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "UiRect");
    for (const char* name :
         {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot", "rect"})
        EXPECT_NE(type->FindProperty(name), nullptr) << name;
}

}  // namespace
}  // namespace platform
