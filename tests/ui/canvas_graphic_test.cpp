/*
 * Checks how a canvas scales and lays out its root rectangle, when graphics rebuild their meshes,
 * and which colour they are finally drawn in. The expected numbers rest on an 800 x 600 screen and
 * frames of 0.02 s. Canvas tests change a setting and read back the layout. Graphic tests change a
 * graphic, let Step or RebuildNow do the pending work, and only then read the mesh; fades advance
 * through Step as well.
 */
#include <cmath>
#include <limits>

#include "platform/core/reflection.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_group.h"
#include "tests/ui/ui_fixture.h"

namespace platform {
namespace {

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenInUnitsOfItsScaleFactor) {
    for (const float scale : {1.5f, 2.0f}) {
        Canvas& canvas = MakeCanvas("Canvas", scale);
        UiRect& root = RectOf(canvas);
        // The canvas shrinks in units as the scale grows: 533.3 x 400 at 1.5 and 400 x 300 at 2,
        // both still 800 x 600 in world space.
        EXPECT_VEC2_NEAR(root.Size(), Vector2(800 / scale, 600 / scale));
        EXPECT_VEC3_NEAR(root.LossyScale(), Vector3(scale, scale, scale));
        EXPECT_VEC3_NEAR(root.WorldCorners()[0], Vector3(0, 0, 0));
        EXPECT_VEC3_NEAR(root.WorldCorners()[2], Vector3(800, 600, 0));
        // A 100-unit square in the middle is 100 x scale pixels wide on screen.
        UiRect& square = MakeRect("Square", root, {100, 100});
        // At scale 2 the corner lies at (300, 200), which is the centre (400, 300) less 50 x 2 on
        // each axis.
        EXPECT_VEC3_NEAR(square.WorldCorners()[0], Vector3(400 - 50 * scale, 300 - 50 * scale, 0));
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), scale);
        world.DestroyNow(canvas.GetEntity());
    }
}

TEST_F(CanvasTest, FollowsTheScreenAtTheFramePoint) {
    Canvas& canvas = MakeCanvas();
    Screen::SetSize(1000, 500);
    Step();
    EXPECT_VEC2_NEAR(RectOf(canvas).Size(), Vector2(1000, 500));
    EXPECT_VEC3_NEAR(RectOf(canvas).Position(), Vector3(500, 250, 0));
}

TEST_F(CanvasTest, ScalesWithTheScreenAgainstAReferenceResolution) {
    struct Case {
        Vector2 reference;
        float match, factor;
    };
    // Match 0 takes the width ratio and 1 the height ratio. The last row tells how they blend:
    // ratios 800/800 = 1 and 600/150 = 4 give 2, their geometric mean, where a plain average would
    // give 2.5.
    const Case cases[] = {{{400, 300}, 0.0f, 2.0f},
                          {{800, 300}, 0.0f, 1.0f},
                          {{800, 300}, 1.0f, 2.0f},
                          {{800, 150}, 0.5f, 2.0f}};
    for (const Case& c : cases) {
        Canvas& canvas = MakeCanvas();
        canvas.scaling = CanvasScaling::WithScreenSize;
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        // Applies the fields set above without stepping a frame.
        canvas.UpdateLayout();
        EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-4f);
        EXPECT_VEC2_NEAR(RectOf(canvas).Size(), Vector2(800 / c.factor, 600 / c.factor));
        world.DestroyNow(canvas.GetEntity());
    }
}

TEST_F(CanvasTest, RefusesScaleFactorsThatAreNotPositive) {
    CaptureLogSink log;
    Canvas& canvas = MakeCanvas("Main", 2.0f);
    // NaN and infinity need their own cases: NaN fails every ordered comparison, so a test for `<=
    // 0` misses it, and infinity is greater than zero.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()})
        canvas.SetScaleFactor(bad);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    // One error for each refused value, with the earlier factor of 2 kept throughout.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_EQ(log.Records()[0].contextName, "Main");
}

TEST_F(CanvasTest, PixelAdjustmentSnapsOnlyWhenTheCanvasSnaps) {
    Canvas& canvas = MakeCanvas("Canvas", 1.5f);
    // The width is chosen to miss the pixel grid: 110.3 units x 1.5 is 165.45 pixels.
    UiRect& rect = MakeRect("Frame", RectOf(canvas), {110.3f, 50});
    const Vector2 point{-55.15f, -25.0f};
    EXPECT_VEC2_NEAR(canvas.PixelAdjustPoint(point, rect), point);
    const Rect unchanged = canvas.PixelAdjustRect(rect);
    EXPECT_FLOAT_EQ(unchanged.width, 110.3f);

    canvas.snapToPixels = true;
    const Vector2 snapped = canvas.PixelAdjustPoint(point, rect);
    // Snapping is judged on screen, not in local units: the left edge falls at 400 - 55.15 x 1.5 =
    // 317.275 pixels before it is snapped.
    const Vector3 onScreen = rect.PointToWorld({snapped.x, snapped.y, 0});
    EXPECT_NEAR(onScreen.x, std::nearbyint(onScreen.x), 1e-3f);
    EXPECT_NEAR(onScreen.y, std::nearbyint(onScreen.y), 1e-3f);
    // Rounding moves a point by at most half a pixel, which is 0.5 / 1.5 or about 0.333 canvas
    // units.
    EXPECT_NEAR(snapped.x, point.x, 0.5f / 1.5f + 1e-4f);
    const Rect adjusted = canvas.PixelAdjustRect(rect);
    EXPECT_NEAR(adjusted.width * 1.5f, std::nearbyint(adjusted.width * 1.5f), 1e-3f);
}

TEST_F(CanvasTest, TheNearestCanvasIsOnTheEntityOrItsAncestors) {
    Canvas& outer = MakeCanvas("Outer");
    UiRect& panel = MakeRect("Panel", RectOf(outer), {10, 10});
    UiRect& nestedRect = MakeRect("Nested", panel, {10, 10});
    Canvas& nested = nestedRect.GetEntity().AddComponent<Canvas>();
    UiRect& leaf = MakeRect("Leaf", nestedRect, {10, 10});
    // The lookup must work for inactive entities too, so the leaf is switched off before it is
    // asked.
    leaf.GetEntity().SetActive(false);
    EXPECT_EQ(Canvas::Nearest(outer.GetEntity()), &outer);
    EXPECT_EQ(Canvas::Nearest(panel.GetEntity()), &outer);
    EXPECT_EQ(Canvas::Nearest(leaf.GetEntity()), &nested);
    EXPECT_EQ(Canvas::Nearest(world.CreateEntity("Loose")), nullptr);
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.RootCanvas(), &outer);
    outer.SetScaleFactor(3.0f);
    // The nested canvas was given no factor of its own; it reports the root's.
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), 3.0f);
}

// A custom graphic: a 16-vertex, 8-triangle ring, counting its rebuilds.
struct Ring : UiGraphic {
    int built = 0;
    bool bad = false;
    void OnRebuildGeometry(MeshBuilder& mesh) override {
        UiGraphic::OnRebuildGeometry(mesh);
        // Throws away whatever the base class wrote, so the counts below come from the ring alone.
        mesh.Clear();
        ++built;
        const ColorBytes c(GetColor());
        for (int band = 0; band < 4; ++band) {
            // Taken before the band's vertices are added, so that its triangles index their own
            // four: band 2 starts at 8.
            const int first = mesh.VertexCount();
            for (int i = 0; i < 4; ++i)
                mesh.AddVertex({float(band), float(i), 0}, c, {0, 0});
            mesh.AddTriangle(first, first + 2, first + 1);
            // 99 lies outside the 16 vertices, so a bad ring has four valid triangles and four
            // broken ones.
            mesh.AddTriangle(first, first + 3, bad ? 99 : first + 2);
        }
    }
};

class GraphicTest : public UiFixture {
  protected:
    Canvas& canvas = MakeCanvas();
    UiSystem& ui = world.GetService<UiSystem>();
};

TEST_F(GraphicTest, RebuildsOnceAtTheFramePointWhateverTheMarks) {
    Ring& ring = MakeRect("Ring", RectOf(canvas), {40, 40}).GetEntity().AddComponent<Ring>();
    Step();
    EXPECT_EQ(ring.built, 1);  // enabled
    ring.SetColor(Color::Red());
    RectOf(ring).SetSizeDelta({50, 50});
    ring.SetGeometryDirty();
    // Three changes are pending here, yet they lead to a single rebuild in the next Step.
    EXPECT_EQ(ring.built, 1);  // not before the frame point
    Step();
    EXPECT_EQ(ring.built, 2);
    const std::uint64_t before = ui.RebuildCount();
    Step(5);  // nothing changed: nothing rebuilt
    EXPECT_EQ(ring.built, 2);
    EXPECT_EQ(ui.RebuildCount(), before);
    // A move is no change of geometry.
    RectOf(ring).SetAnchoredPosition({30, 0});
    Step();
    EXPECT_EQ(ring.built, 2);
    ASSERT_EQ(ring.Mesh().VertexCount(), 16);
    EXPECT_EQ(ring.Mesh().TriangleCount(), 8);
    // Vertex 5 is in the second band, so the new colour is seen to reach beyond the first.
    EXPECT_EQ(ring.Mesh().Vertex(5).color, ColorBytes(255, 0, 0, 255));
    // Index 3 opens the second triangle, which starts from the band's first vertex again.
    EXPECT_EQ(ring.Mesh().Indices()[3], 0);
}

TEST_F(GraphicTest, TheDefaultMeshIsTheRectangleAsOneQuadInTheGraphicsColour) {
    UiImage& image = MakeImage("Image", RectOf(canvas), {40, 20});
    image.SetColor({1, 0.5f, 0, 1});
    ui.RebuildNow();
    const MeshBuilder& mesh = image.Mesh();
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_VEC3_NEAR(mesh.Vertex(0).position, Vector3(-20, -10, 0));
    EXPECT_VEC3_NEAR(mesh.Vertex(2).position, Vector3(20, 10, 0));
    // 0.5 x 255 is 127.5, which becomes 128, so the conversion rounds and does not truncate.
    EXPECT_EQ(mesh.Vertex(1).color, ColorBytes(255, 128, 0, 255));
}

TEST_F(GraphicTest, AMeshWithMissingVerticesIsLeftEmptyWithAnError) {
    CaptureLogSink log;
    Ring& ring = MakeRect("Broken", RectOf(canvas), {40, 40}).GetEntity().AddComponent<Ring>();
    ring.bad = true;
    Step();
    // The whole mesh is dropped, valid triangles included, and the four bad ones are reported by
    // one error.
    EXPECT_EQ(ring.Mesh().VertexCount(), 0);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Records()[0].contextName, "Broken");
}

TEST_F(GraphicTest, ACrossFadeTintsFromTheTintReachedToItsTarget) {
    UiImage& image = MakeImage("Image", RectOf(canvas), {10, 10});
    // The last two arguments choose unscaled time and whether alpha takes part. Five of the ten
    // frames bring red from 1 to 0.5.
    image.CrossFadeColor({0, 0, 0, 0}, 0.2f, false, false);  // 10 frames of 0.02 s
    Step(5);
    EXPECT_NEAR(image.Tint().r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.Tint().a, 1.0f, 1e-6f);  // without alpha
    // A new fade, with alpha, starts from the tint reached.
    image.CrossFadeColor({1, 1, 1, 0}, 0.1f, false, true);
    Step(5);
    EXPECT_NEAR(image.Tint().r, 1.0f, 1e-4f);
    EXPECT_NEAR(image.Tint().a, 0.0f, 1e-4f);
    EXPECT_FALSE(image.Fading());
    // Unscaled time runs while the game is paused; scaled time does not.
    world.GetTime().SetTimeScale(0.0f);
    image.CrossFadeAlpha(1.0f, 0.1f, true);
    Step(2);
    // Two frames are 0.04 s of a 0.1 s fade from 0 to 1, hence 0.4.
    EXPECT_NEAR(image.Tint().a, 0.4f, 1e-4f);
    image.CrossFadeAlpha(0.0f, 0.1f, false);
    Step(2);
    // The scaled fade replaced the unscaled one but gets no time at scale 0, so alpha stays where
    // the former left it.
    EXPECT_NEAR(image.Tint().a, 0.4f, 1e-4f);
}

TEST_F(GraphicTest, DrawnColourIsColourTimesTintTimesTheGroupsAlpha) {
    UiRect& panel = MakeRect("Panel", RectOf(canvas), {100, 100});
    panel.GetEntity().AddComponent<UiGroup>().alpha = 0.5f;
    UiRect& inner = MakeRect("Inner", panel, {50, 50});
    inner.GetEntity().AddComponent<UiGroup>().alpha = 0.5f;
    UiImage& image = inner.GetEntity().AddComponent<UiImage>();
    image.SetColor({1, 1, 1, 0.8f});
    // A duration of zero takes effect at once; no Step is needed before the reading below.
    image.CrossFadeAlpha(0.5f, 0.0f, true);
    // Nested groups multiply, 0.5 x 0.5 = 0.25, for 0.1 in all. Ignoring the parent removes one
    // factor and doubles that to 0.2.
    EXPECT_NEAR(image.DrawnColor().a, 0.8f * 0.5f * 0.25f, 1e-6f);
    inner.GetEntity().GetComponent<UiGroup>()->ignoreParentGroups = true;
    EXPECT_NEAR(image.DrawnColor().a, 0.8f * 0.5f * 0.5f, 1e-6f);
}

TEST_F(GraphicTest, TextIsAGraphicWithoutAMeshOfItsOwn) {
    Text& label = MakeRect("Label", RectOf(canvas), {100, 30}).GetEntity().AddComponent<Text>();
    UiGraphic* asGraphic = label.GetEntity().GetComponent<UiGraphic>();
    EXPECT_EQ(asGraphic, &label);
    EXPECT_EQ(label.GetColor(), Color::Black());
    Step();
    // The text takes part in the rebuild cycle like other graphics, although its mesh stays empty.
    EXPECT_EQ(label.RebuildCount(), 1u);
    EXPECT_EQ(label.Mesh().VertexCount(), 0);
}

}  // namespace
}  // namespace platform
