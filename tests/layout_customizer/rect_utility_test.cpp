/*
 * Tests how a rectangle's placement is recorded, restored, copied and re-pivoted. Most checks
 * compare world corners, since anchors, pivot, position and size can change together and still
 * describe the same place on screen. A record is fetched from a rectangle and applied back later,
 * and null rectangles are accepted throughout.
 */
#include <gtest/gtest.h>

#include "layout_customizer/layout_rect_data.h"
#include "layout_customizer/qx_layout_customizer_utility.h"
#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

using Utility = qx_LayoutCustomizerUtility;

class RectUtilityTest : public LayoutFixture {
  protected:
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
};

// Position and size delta are relative to the anchors, so they give back the old corners only
// together with the old anchors and pivot. The test scrambles each property first, using stretched
// anchors under which a size delta of -10 means 10 units smaller than the parent, so a property
// that Apply() forgets shows up in the corners.
TEST_F(RectUtilityTest, ApplyRestoresAnchorsBeforePositionAndSize) {
    UiRect& rect = MakeRect("Fire", &canvas.GetTransform(), {-140.5f, 96.25f}, {187.5f, 120.0f},
                            {0.25f, 0.75f}, {1.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetEulerAngles({0.0f, 0.0f, 30.0f});
    rect.SetLocalScale({1.5f, 1.5f, 1.0f});
    const LayoutRectData fetched = LayoutRectData::FromRect(&rect);
    const std::array<Vector3, 4> corners = rect.WorldCorners();

    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({3.0f, 4.0f});
    rect.SetSizeDelta({-10.0f, -10.0f});
    rect.SetEulerAngles({0.0f, 0.0f, 0.0f});
    rect.SetLocalScale({1.0f, 1.0f, 1.0f});
    fetched.Apply(&rect);

    const std::array<Vector3, 4> back = rect.WorldCorners();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(back[i], corners[i]) << i;
    EXPECT_EQ(rect.AnchorMin(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(fetched.Rotation, Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(fetched.Scale, Vector3(1.5f, 1.5f, 1.0f));
    // A rectangle carries no opacity, so the record keeps its default of 1.
    EXPECT_EQ(fetched.Opacity, 1.0f);
}

// Fetching from null leaves an existing record as it was, while FromRect(nullptr) returns a
// default one. Its scale is zero, so applying such a record to a real rectangle would collapse it.
TEST_F(RectUtilityTest, MissingRectanglesChangeNothing) {
    const LayoutRectData missing = LayoutRectData::FromRect(nullptr);
    EXPECT_EQ(missing.Scale, Vector3(0.0f, 0.0f, 0.0f));  // no unit scale preset
    EXPECT_EQ(missing.Opacity, 1.0f);
    LayoutRectData record;
    record.AnchorPosition = {5.0f, 6.0f};
    record.Fetch(nullptr);
    record.Apply(nullptr);
    Utility::SetRectTransformPivot(nullptr, {0.5f, 0.5f});
    Utility::CopyRectProperties(nullptr, nullptr);
    EXPECT_EQ(record.AnchorPosition, Vector2(5.0f, 6.0f));
}

struct PivotCase {
    const char* name;
    Vector2 from;
    Vector2 to;
    Vector2 size;
    Vector2 moved;  // change of the local position
};
void PrintTo(const PivotCase& c, std::ostream* os) {
    *os << c.name;
}

class PivotCompensation : public RectUtilityTest,
                          public ::testing::WithParamInterface<PivotCase> {};

// Moving the pivot shifts the local position by (to - from) x size, which keeps the corners in
// place. From (1, 1) to (0, 0) on a 30 x 60 rectangle that is (-30, -60). The rectangles here are
// neither rotated nor scaled, so the shift needs no further conversion.
TEST_P(PivotCompensation, MovesThePivotAndLeavesTheCorners) {
    const PivotCase& c = GetParam();
    UiRect& rect = MakeRect("Rect", &canvas.GetTransform(), {12.0f, -7.0f}, c.size, c.from);
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    const Vector3 before = rect.LocalPosition();
    Utility::SetRectTransformPivot(&rect, c.to);
    EXPECT_EQ(rect.Pivot(), c.to);
    EXPECT_EQ(rect.LocalPosition(), before + Vector3(c.moved.x, c.moved.y, 0.0f));
    const std::array<Vector3, 4> after = rect.WorldCorners();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], corners[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PivotCompensation,
    ::testing::Values(PivotCase{"CornerToCentre", {0, 0}, {0.5f, 0.5f}, {100, 40}, {50, 20}},
                      PivotCase{"CentreToCorner", {0.5f, 0.5f}, {1, 1}, {100, 40}, {50, 20}},
                      PivotCase{"Same", {0.25f, 0.5f}, {0.25f, 0.5f}, {100, 40}, {0, 0}},
                      PivotCase{"TopRightToBottomLeft", {1, 1}, {0, 0}, {30, 60}, {-30, -60}}),
    [](const ::testing::TestParamInfo<PivotCase>& p) { return std::string(p.param.name); });

// The target starts with different values, so each equality proves a copy, and its scale of 1
// beside the source's 2 proves the exception.
TEST_F(RectUtilityTest, CopyRectPropertiesCopiesAllButTheScale) {
    UiRect& source = MakeRect("Source", &canvas.GetTransform(), {10, 20}, {30, 40}, {0.2f, 0.8f},
                              {0.1f, 0.2f}, {0.3f, 0.4f});
    source.SetEulerAngles({0, 0, 45});
    source.SetLocalScale({2, 2, 1});
    UiRect& target = MakeRect("Target", &canvas.GetTransform(), {0, 0}, {1, 1});
    Utility::CopyRectProperties(&source, &target);
    EXPECT_EQ(target.Pivot(), source.Pivot());
    EXPECT_EQ(target.AnchorMin(), source.AnchorMin());
    EXPECT_EQ(target.AnchorMax(), source.AnchorMax());
    EXPECT_EQ(target.AnchoredPosition(), source.AnchoredPosition());
    EXPECT_EQ(target.SizeDelta(), source.SizeDelta());
    // Rotations are compared by the dot product of unit quaternions, which is 1 for equal ones, to
    // allow for rounding in the conversion from angles.
    EXPECT_TRUE(platform::Quaternion::Dot(target.Rotation(), source.Rotation()) > 0.999999f);
    EXPECT_EQ(target.LocalScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace layout_customizer::testing
