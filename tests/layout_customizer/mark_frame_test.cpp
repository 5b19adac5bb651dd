/*
 * Checks the shape, width and rebuild timing of the frame drawn around a mark. The geometry cases
 * call OnRebuildGeometry directly on their own mesh builder, so no world frame runs and the
 * default width of 3 stands. The width and rebuild cases let Frame() drive the component instead,
 * because the rescaling at start and pending rebuilds happen there.
 */
#include <gtest/gtest.h>

#include "layout_customizer/qx_mark_ui_frame.h"
#include "platform/ui/mesh_builder.h"
#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

// Corners are in the rectangle's local space and so depend on the pivot: a 110 unit square spans
// -55 to 55 around a centred pivot but 0 to 110 around a corner pivot. A positive offset pulls the
// outer square inwards, and the inner square lies one width further in.
struct FrameCase {
    const char* name;
    Vector2 pivot;
    float offset;
    Vector2 outerMin, outerMax, innerMin, innerMax;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkFrameMesh : public LayoutFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(MarkFrameMesh, HasFourMitredBandsBetweenTheOuterAndInnerSquares) {
    const FrameCase& c = GetParam();
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    UiRect& rect = MakeRect("Frame", &canvas.GetTransform(), {0, 0}, {110, 110}, c.pivot);
    qx_MarkUIFrame& frame = rect.GetEntity().AddComponent<qx_MarkUIFrame>();
    frame.offset = c.offset;
    frame.SetColor(platform::Color(1.0f, 0.5f, 0.0f, 1.0f));
    platform::MeshBuilder mesh;
    frame.OnRebuildGeometry(mesh);

    ASSERT_EQ(mesh.VertexCount(), 16);
    ASSERT_EQ(mesh.TriangleCount(), 8);
    const float l = c.outerMin.x, b = c.outerMin.y, r = c.outerMax.x, t = c.outerMax.y;
    const float li = c.innerMin.x, bi = c.innerMin.y, ri = c.innerMax.x, ti = c.innerMax.y;
    // Bands repeat their common corners instead of sharing vertices, which is why four of them
    // take 16. The order matters: the index list below and the snapping test refer to these
    // positions by number.
    const std::vector<Vector2> expected = {{l, b},   {r, b},   {ri, bi}, {li, bi},  // bottom
                                           {l, t},   {r, t},   {ri, ti}, {li, ti},  // top
                                           {l, b},   {l, t},   {li, ti}, {li, bi},  // left
                                           {ri, bi}, {ri, ti}, {r, t},   {r, b}};   // right
    for (int i = 0; i < 16; ++i) {
        const platform::UiVertex v = mesh.Vertex(i);
        EXPECT_EQ(Vector2(v.position.x, v.position.y), expected[static_cast<std::size_t>(i)])
            << "vertex " << i;
        EXPECT_EQ(v.position.z, 0.0f);
        EXPECT_EQ(v.color, platform::ColorBytes(255, 128, 0, 255));  // 127.5 rounds to even
        EXPECT_EQ(v.uv, Vector2(0, 0));
    }
    EXPECT_EQ(mesh.Indices(), (std::vector<int>{0, 2, 1,  0, 3,  2,  4,  6,  5,  4,  7,  6,
                                                8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkFrameMesh,
    ::testing::Values(
        FrameCase{"Centred", {0.5f, 0.5f}, 0, {-55, -55}, {55, 55}, {-52, -52}, {52, 52}},
        FrameCase{"CornerPivot", {0, 0}, 0, {0, 0}, {110, 110}, {3, 3}, {107, 107}},
        FrameCase{"Offset5", {0.5f, 0.5f}, 5, {-50, -50}, {50, 50}, {-47, -47}, {47, 47}}),
    [](const ::testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

struct WidthCase {
    const char* name;
    float frameCanvas;
    bool adjust;
    bool customizer;
    float width;
};
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkFrameWidth : public LayoutFixture, public ::testing::WithParamInterface<WidthCase> {};

// The expected width keeps the thickness on screen equal to that on the customizer's canvas: 3 x 1
// / 2 = 1.5 on a canvas of scale 2, and 3 x 1 / 0.5 = 6 at scale 0.5. The first Frame() does the
// rescaling, so adjustWidth must be set before it.
TEST_P(MarkFrameWidth, IsRescaledOnceAtStartForAnotherCanvas) {
    const WidthCase& c = GetParam();
    Canvas& editor = MakeCanvas("Editor", 1.0f);
    if (c.customizer) MakeCustomizer(editor);
    Canvas& other = c.frameCanvas == 1.0f ? editor : MakeCanvas("Other", c.frameCanvas);
    UiRect& rect = MakeRect("Frame", &other.GetTransform(), {0, 0}, {110, 110});
    qx_MarkUIFrame& frame = rect.GetEntity().AddComponent<qx_MarkUIFrame>();
    frame.adjustWidth = c.adjust;
    Frame();
    EXPECT_FLOAT_EQ(frame.width, c.width);
    other.SetScaleFactor(4.0f);  // later changes are not followed
    Frame();
    EXPECT_FLOAT_EQ(frame.width, c.width);
}

// The last two rows stay at 3 in spite of canvas scale 2, one because adjusting is off, the other
// because there is no customizer canvas to compare with.
INSTANTIATE_TEST_SUITE_P(Cases, MarkFrameWidth,
                         ::testing::Values(WidthCase{"Canvas2", 2.0f, true, true, 1.5f},
                                           WidthCase{"Canvas0_5", 0.5f, true, true, 6.0f},
                                           WidthCase{"SameCanvas", 1.0f, true, true, 3.0f},
                                           WidthCase{"NotAdjusted", 2.0f, false, true, 3.0f},
                                           WidthCase{"NoCustomizer", 2.0f, true, false, 3.0f}),
                         [](const ::testing::TestParamInfo<WidthCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace layout_customizer::testing

namespace layout_customizer::testing {
namespace {

// The left edge at 960.3 - 55.2 = 905.1 snaps to 905, which is -55.3 from the centre. The right
// edge is the negation, 55.3 instead of 55.2, so the drawn frame ends up slightly larger than its
// rectangle.
TEST_F(LayoutFixture, MarkFrameSnapsItsBottomLeftCornerAndMirrorsTheRest) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    canvas.snapToPixels = true;
    // Centred on screen pixel (960.3, 540.3): the outer left edge falls on 905.1.
    UiRect& rect = MakeRect("Frame", &canvas.GetTransform(), {0.3f, 0.3f}, {110.4f, 110.4f});
    qx_MarkUIFrame& frame = rect.GetEntity().AddComponent<qx_MarkUIFrame>();
    platform::MeshBuilder mesh;
    frame.OnRebuildGeometry(mesh);
    ASSERT_EQ(mesh.VertexCount(), 16);
    const Vector3 outerBottomLeft = mesh.Vertex(0).position;
    const Vector3 innerTopRight = mesh.Vertex(6).position;
    const Vector3 outerTopRight = mesh.Vertex(14).position;
    EXPECT_NEAR(outerBottomLeft.x, -55.3f, 1e-3f);  // 905 on screen
    EXPECT_NEAR(outerBottomLeft.y, -55.3f, 1e-3f);
    EXPECT_NEAR(outerTopRight.x, 55.3f, 1e-3f);  // mirrored about the unsnapped centre
    EXPECT_NEAR(innerTopRight.x, 52.3f, 1e-3f);  // 3 pixels thick
    EXPECT_NEAR(innerTopRight.y, 52.3f, 1e-3f);
}

}  // namespace
}  // namespace layout_customizer::testing

namespace layout_customizer::testing {
namespace {

// A size change marks the geometry as out of date and the next frame builds it, so two resizes
// cost one rebuild, made with the latest size: 210 / 2 = 105. The count is first read after a
// Frame() to leave the initial build out.
TEST_F(LayoutFixture, MarkFrameIsRebuiltOnceWhenItsRectangleChangesSize) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    UiRect& rect = MakeRect("Frame", &canvas.GetTransform(), {0, 0}, {110, 110});
    qx_MarkUIFrame& frame = rect.GetEntity().AddComponent<qx_MarkUIFrame>();
    Frame();
    const std::uint64_t built = frame.RebuildCount();
    ASSERT_EQ(frame.Mesh().VertexCount(), 16);
    Frame();
    EXPECT_EQ(frame.RebuildCount(), built);  // nothing changed, nothing rebuilt
    rect.SetSizeDelta({200, 60});
    rect.SetSizeDelta({210, 60});
    Frame();
    EXPECT_EQ(frame.RebuildCount(), built + 1);
    EXPECT_EQ(frame.Mesh().Vertex(1).position.x, 105.0f);  // outer bottom-right
}

}  // namespace
}  // namespace layout_customizer::testing
