/*
 * Checks what a picture is made of before it becomes pixels: the shapes on a canvas, the legend
 * beside them and the view that fits them. Most tests fill a World, let CollectPictureContent
 * gather entities, gizmos and layers into a PictureContent, then pick out shapes by kind and
 * compare their plane coordinates. GizmoProbe hands a test's own drawing code to the gizmo pass.
 * Others draw on a PictureCanvas directly, or call the grid and text helpers with tables of inputs
 * and expected results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/picture/detail/picture_painter.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_canvas.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_layers.h"
#include "platform/picture/picture_view.h"
#include "platform/render/effects_recorder.h"
#include "platform/render/gizmos.h"
#include "tests/picture/collider_layer_fixture.h"

namespace platform {
namespace {

// A component whose gizmos are whatever the test stores in draw. The function may stay empty;
// calling an empty std::function would throw, hence the check.
struct GizmoProbe : Component {
    std::function<void()> draw;
    void OnDrawGizmos() override {
        if (draw) draw();
    }
};

// Keeps drawing order and takes filled and unfilled shapes alike. The pointers refer to the
// canvas's own shapes, so the canvas must outlive them.
std::vector<const PictureShape*> OfKind(const PictureCanvas& canvas, PictureShapeKind kind) {
    std::vector<const PictureShape*> out;
    for (const PictureShape& s : canvas.Shapes())
        if (s.kind == kind) out.push_back(&s);
    return out;
}

void ExpectNear(const Vector2& got, const Vector2& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
}

class ContentTest : public ::testing::Test {
  protected:
    // Options other than the plane keep their defaults, under which entities are marked and the
    // gizmo pass runs.
    PictureContent Collect(PicturePlane plane = PicturePlane::TopDownXZ) {
        PictureOptions options;
        options.plane = plane;
        return CollectPictureContent(world, options);
    }

    // Declared before the world, so it is built first and destroyed last, and is there for the
    // world's whole life.
    CaptureLogSink log;
    World world;
};

TEST_F(ContentTest, EntitiesAreProjectedOntoThePlane) {
    Entity& e = world.CreateEntity("Tank");
    e.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    Entity& hidden = world.CreateEntity("Hidden");
    // An inactive entity gives neither dot nor label, so each count below stays at one.
    hidden.SetActive(false);
    const struct {
        PicturePlane plane;
        Vector2 at;
    } cases[] = {{PicturePlane::TopDownXZ, {1.0f, 3.0f}}, {PicturePlane::PlaneXY, {1.0f, 2.0f}}};
    // The same point (1, 2, 3) loses y from above, giving (1, 3), and loses z on the XY plane,
    // giving (1, 2).
    for (const auto& c : cases) {
        const PictureContent content = Collect(c.plane);
        const auto dots = OfKind(content.world, PictureShapeKind::Dot);
        ASSERT_EQ(dots.size(), 1u) << PicturePlaneName(c.plane);
        ExpectNear(dots[0]->points[0], c.at);
        const auto labels = OfKind(content.world, PictureShapeKind::Label);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->text, "Tank");
    }
}

TEST_F(ContentTest, FacingIsShownWhereItLiesInThePlane) {
    Entity& turned = world.CreateEntity("Turned");
    turned.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // forward = +x
    Entity& down = world.CreateEntity("Down");
    down.GetTransform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));  // forward = -y
    const PictureContent content = Collect();
    const auto headings = OfKind(content.world, PictureShapeKind::Heading);
    // Seen from above, Down's forward shrinks to a point and leaves no direction to show, so the
    // one heading belongs to Turned.
    ASSERT_EQ(headings.size(), 1u);
    ExpectNear(headings[0]->points[1], {1.0f, 0.0f});
}

TEST_F(ContentTest, GizmosAreProjectedThroughTheirMatrices) {
    GizmoProbe& probe = world.CreateEntity("Turret").AddComponent<GizmoProbe>();
    probe.draw = [] {
        Gizmos::SetColor(Color::Red());
        // Scale applies first, then rotation, then translation: local (0, 0, 1) becomes (0, 0, 2),
        // turns to (2, 0, 0) and moves to (12, 1, 20).
        Gizmos::SetMatrix(Matrix4::TRS({10.0f, 1.0f, 20.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f),
                                       {2.0f, 2.0f, 2.0f}));
        Gizmos::DrawWireSphere({0.0f, 0.0f, 1.0f}, 3.0f);          // centre (12, 1, 20), radius 6
        Gizmos::DrawLine({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});  // to (12, 1, 20)
        Gizmos::SetMatrix(Matrix4::Identity());
        Gizmos::DrawWireCube({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f});
    };
    const PictureContent content = Collect();
    const auto circles = OfKind(content.world, PictureShapeKind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    ExpectNear(circles[0]->points[0], {12.0f, 20.0f});
    // The uniform scale of 2 doubles the radius of 3.
    EXPECT_NEAR(circles[0]->radius, 6.0f, 1e-4f);
    EXPECT_EQ(circles[0]->color, Color::Red());
    EXPECT_FALSE(circles[0]->filled);

    const auto lines = OfKind(content.world, PictureShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    ExpectNear(lines[0]->points[0], {10.0f, 20.0f});
    ExpectNear(lines[0]->points[1], {12.0f, 20.0f});

    // The cube's shadow from above: x from -1 to 1, z from -3 to 3; the colour
    // stays set across the matrix change.
    const auto polygons = OfKind(content.world, PictureShapeKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // From above the cube's eight corners fall on four points in pairs, and the outline has just
    // those four.
    ASSERT_EQ(polygons[0]->points.size(), 4u);
    Vector2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
    for (const Vector2& p : polygons[0]->points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    ExpectNear(min, {-1.0f, -3.0f});
    ExpectNear(max, {1.0f, 3.0f});
    EXPECT_EQ(polygons[0]->color, Color::Red());
    // The gizmos share one legend line, however many shapes they drew.
    EXPECT_EQ(LegendTexts(content), (std::vector<std::string>{"entity", "gizmos"}));
}

TEST_F(ContentTest, GizmoPassRunsOnlyWhenAsked) {
    int passes = 0;
    // The counter is captured by reference, so it tells how often the pass reached this component.
    world.CreateEntity("Probe").AddComponent<GizmoProbe>().draw = [&passes] {
        ++passes;
        Gizmos::DrawSphere({0.0f, 0.0f, 0.0f}, 1.0f);
    };
    PictureOptions options;
    options.runGizmoPass = false;
    const PictureContent without = CollectPictureContent(world, options);
    EXPECT_TRUE(OfKind(without.world, PictureShapeKind::Circle).empty());
    options.runGizmoPass = true;
    // A solid sphere: a translucent disc and its rim.
    const PictureContent with = CollectPictureContent(world, options);
    const auto circles = OfKind(with.world, PictureShapeKind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_TRUE(circles[0]->filled);
    EXPECT_LT(circles[0]->color.a, 1.0f);
    // Two collections were made and one of them had the pass switched on.
    EXPECT_EQ(passes, 1);
}

TEST_F(ContentTest, LayersDrawInOrderAndAFailingOneIsLeftOut) {
    PictureLayers& layers = world.GetService<PictureLayers>();
    // Four layers cover the cases: one draws, one throws after drawing, one draws nothing and one
    // writes a label. The world has no entities, so the legend holds layer names alone.
    ASSERT_TRUE(layers.Add({"areas", Color::Red(), [](World&, PictureCanvas& canvas) {
                                canvas.Circle({0.0f, 0.0f, 0.0f}, 5.0f, Color::Red(), false);
                            }}));
    ASSERT_TRUE(layers.Add({"broken", Color::Blue(), [](World&, PictureCanvas& canvas) {
                                canvas.Dot({0.0f, 0.0f, 0.0f}, Color::Blue());
                                throw std::runtime_error("no data");
                            }}));
    // Registers successfully but draws nothing, so its name is absent from the legend below.
    ASSERT_TRUE(layers.Add({"quiet", Color::Green(), [](World&, PictureCanvas&) {}}));
    ASSERT_TRUE(layers.Add({"life", Color::Green(), [](World&, PictureCanvas& canvas) {
                                canvas.Label({1.0f, 0.0f, 1.0f}, "80/100", Color::Green());
                            }}));
    const PictureContent content = Collect();
    // The exception is caught during collection and logged with the layer's name and the
    // exception's text, once.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Picture layer 'broken' failed: no data"});
    // What the failing layer drew before it failed stays: the rest still draws.
    EXPECT_EQ(LegendTexts(content), (std::vector<std::string>{"areas", "broken", "life"}));
    ASSERT_FALSE(content.world.Shapes().empty());
    // Layers draw in the order they were added, so the circle of "areas" comes first.
    EXPECT_EQ(content.world.Shapes()[0].kind, PictureShapeKind::Circle);

    // Same name replaces in place; bad layers are refused.
    const std::size_t count = layers.Layers().size();
    // The four layers added above sit at the end of the list, so the first of them is four places
    // from its end: a count of 10 would put it at index 6.
    const std::size_t areas = count - 4;  // after the built-in layers
    EXPECT_EQ(layers.Layers()[areas].name, "areas");
    // Replacing keeps the position and the count, and the new colour shows that the entry did
    // change.
    EXPECT_TRUE(layers.Add({"areas", Color::Yellow(), [](World&, PictureCanvas&) {}}));
    EXPECT_EQ(layers.Layers().size(), count);
    EXPECT_EQ(layers.Layers()[areas].legendColor, Color::Yellow());
    // The error from "broken" is still in the log and would raise the count below to three.
    log.Clear();
    // A layer needs a name and a draw function; each refusal returns false and logs one error.
    EXPECT_FALSE(layers.Add({"", Color::Red(), [](World&, PictureCanvas&) {}}));
    EXPECT_FALSE(layers.Add({"no draw", Color::Red(), {}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(layers.Remove("broken"));
    EXPECT_FALSE(layers.Has("broken"));
}

TEST_F(ContentTest, ALayerMayAddLayersWhileItDraws) {
    PictureLayers& layers = world.GetService<PictureLayers>();
    // Taken before anything is added, so the final count does not depend on how many layers are
    // built in.
    const std::size_t builtIn = layers.Layers().size();
    layers.Add({"first", Color::Red(), [](World&, PictureCanvas& canvas) {
                    canvas.Dot({0.0f, 0.0f, 0.0f}, Color::Red());
                }});
    // This layer grows the list while collection is walking it. A reference or iterator kept
    // across the draw call would dangle once the list moves, so collection has to cope with that
    // and still finish with both names in the legend.
    layers.Add({"grower", Color::Blue(), [](World& w, PictureCanvas& canvas) {
                    canvas.Dot({1.0f, 0.0f, 1.0f}, Color::Blue());
                    // Enough to move the list in memory.
                    for (int i = 0; i < 64; ++i)
                        w.GetService<PictureLayers>().Add({"extra " + std::to_string(i),
                                                           Color::Green(),
                                                           [](World&, PictureCanvas&) {}});
                }});
    PictureOptions options;
    options.drawEntities = false;
    const PictureContent content = CollectPictureContent(world, options);
    // The extra layers draw nothing, so they would be missing here whether or not they ran in this
    // pass.
    EXPECT_EQ(LegendTexts(content), (std::vector<std::string>{"first", "grower"}));
    // The 64 names differ, so each adds an entry and none replaces another.
    EXPECT_EQ(layers.Layers().size(), builtIn + 2 + 64);
}

TEST_F(ContentTest, CanvasDropsNonFiniteGeometry) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PictureCanvas canvas(PicturePlane::TopDownXZ);
    // Each call up to the count check has one flaw in a coordinate, a radius or a text, and that
    // is enough to drop the shape.
    canvas.Line({nan, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, Color::White());
    canvas.Circle({0.0f, 0.0f, 0.0f}, inf, Color::White(), false);
    canvas.Circle({0.0f, 0.0f, 0.0f}, -1.0f, Color::White(), false);
    // From above, z is the vertical plane coordinate, so an infinite z matters here.
    canvas.Dot({0.0f, 0.0f, inf}, Color::White());
    // One bad corner drops the whole polygon; it is not drawn with the corners that remain.
    canvas.Polygon({{0.0f, 0.0f, 0.0f}, {nan, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}}, Color::White(),
                   true);
    canvas.Label({0.0f, 0.0f, 0.0f}, "", Color::White());
    EXPECT_EQ(canvas.Count(), 0u);
    Vector2 min, max;
    // With nothing recorded there is no extent, and the result is false.
    EXPECT_FALSE(canvas.Extent(min, max));
    // The height a top-down picture drops may be anything.
    canvas.Dot({1.0f, nan, 2.0f}, Color::White());
    // NaN sits in y, which this plane ignores, so the dot is kept at (1, 2).
    EXPECT_EQ(canvas.Count(), 1u);
}

TEST_F(ContentTest, FitHoldsEverythingDrawnWithTheMargin) {
    PictureCanvas canvas(PicturePlane::PlaneXY);
    canvas.Dot({-10.0f, 0.0f, 0.0f}, Color::White());
    canvas.Circle({10.0f, 5.0f, 0.0f}, 5.0f, Color::White(), false);  // up to x 15, y 10
    PictureOptions options;
    options.width = 500;
    options.height = 500;
    options.margin = 0.1f;
    const PictureView view = FitPictureView(canvas, options);
    // Extent x -10..15, y 0..10; span 25, margin 2.5: x -12.5..17.5 is the tighter side.
    EXPECT_NEAR(view.scale, 500.0 / 30.0, 1e-5);
    // The view centres on the middle of the extent: (-10 + 15) / 2 across and (0 + 10) / 2 up.
    EXPECT_NEAR(view.centerX, 2.5, 1e-9);
    EXPECT_NEAR(view.centerY, 5.0, 1e-9);
    // Going to pixels and back must return the same point, with the flipped vertical axis undone
    // as well.
    ExpectNear(view.ToPlane(view.ToPixel({3.0f, -4.0f})), {3.0f, -4.0f});
    // Up the plane is up the picture.
    EXPECT_LT(view.ToPixel({0.0f, 10.0f}).y, view.ToPixel({0.0f, 0.0f}).y);

    // An explicit rectangle is shown whole and centred at one scale.
    options.worldRect = Rect(0.0f, 0.0f, 40.0f, 10.0f);
    options.height = 250;
    const PictureView given = FitPictureView(canvas, options);
    // Width allows 500 / 40 = 12.5 pixels a unit and height 250 / 10 = 25; the smaller is used.
    // The margin of 0.1 is not added to a given rectangle.
    EXPECT_NEAR(given.scale, 12.5, 1e-9);
    const Rect visible = given.Visible();
    EXPECT_NEAR(visible.x, 0.0f, 1e-4f);
    EXPECT_NEAR(visible.width, 40.0f, 1e-4f);
    // At 12.5 pixels a unit, 250 rows show 20 units. Centred on y 5 they run from -5 to 15.
    EXPECT_NEAR(visible.y, -5.0f, 1e-4f);
    EXPECT_NEAR(visible.height, 20.0f, 1e-4f);

    // Nothing drawn: ten units around the origin.
    options.worldRect.reset();
    const PictureView empty = FitPictureView(PictureCanvas(PicturePlane::PlaneXY), options);
    EXPECT_NEAR(empty.Visible().height, 10.0f, 1e-4f);
    EXPECT_NEAR(empty.centerX, 0.0, 1e-9);
}

TEST(PictureGrid, SpacingIsARoundNumberAtLeastTheMinimumApart) {
    // Spacings are 1, 2 or 5 times a power of ten, the smallest that leaves at least 48 pixels
    // between lines. At scale 24 a spacing of 2 gives exactly 48; at 23.9 it gives 47.8, so 5 is
    // chosen.
    const struct {
        double scale, spacing;
    } cases[] = {{48.0, 1.0}, {47.0, 2.0},  {24.0, 2.0}, {23.9, 5.0},
                 {9.6, 5.0},  {100.0, 0.5}, {4.8, 10.0}, {0.0048, 10000.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(detail::GridSpacing(c.scale), c.spacing) << c.scale;
}

TEST(PictureText, InvalidUtf8AndControlsAreReplaced) {
    // Each byte that is not part of valid UTF-8 becomes one question mark, and a control character
    // becomes a space. Valid sequences of two, three and four bytes pass unchanged. The literal is
    // split before "e" because a hex escape would otherwise take that letter as another digit.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Enemy 1", "Enemy 1"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5"},
        {"a\nb\tc", "a b c"},
        {"\xff"
         "x",
         "?x"},
        {"\xc0\xaf", "??"},          // overlong
        {"\xed\xa0\x80", "???"},     // surrogate
        {"end \xe2\x82", "end ??"},  // cut short
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::SanitizedText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The runtime draws no post-processing: the legend tells each effect's state
// from its last recorded switch.
TEST(PictureLegendTest, PostProcessingEffectsShowTheirLastSwitch) {
    World world;
    Entity& camera = world.CreateEntity("camera");
    Entity& other = world.CreateEntity("other");
    EffectsRecorder& effects = world.GetService<EffectsRecorder>();
    // Bloom is switched on and later off, Vignette only on, so three records cover two effects.
    effects.Record(EffectKind::PostProcessingOn, &camera, "Bloom", 1);
    effects.Record(EffectKind::PostProcessingOn, &other, "Vignette", 1);
    effects.Record(EffectKind::PostProcessingOff, &camera, "Bloom", 0);
    PictureOptions options;
    // The two entities would otherwise add an "entity" line to the legend.
    options.drawEntities = false;
    const PictureContent content = CollectPictureContent(world, options);
    // One line for each effect, not for each record.
    ASSERT_EQ(content.legend.size(), 2u);
    EXPECT_EQ(content.legend[0].text, "post-processing Bloom off");
    EXPECT_EQ(content.legend[1].text, "post-processing Vignette on");
}

}  // namespace
}  // namespace platform
