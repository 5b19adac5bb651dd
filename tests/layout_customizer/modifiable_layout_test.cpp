/*
 * Exercises a control together with its customizer and the mark laid over it. A saved entry
 * reaches the control by key once both the control and a customizer exist, and activating the
 * customizer gives the control a mark to select and drag. Moves and resizes are then checked on
 * both rectangles, whose canvases may differ in scale. Tests that use saved data must store it
 * before creating the customizer, and those that use MarkOf activate the customizer first.
 */
#include <gtest/gtest.h>

#include "layout_customizer/layout_setup_data.h"
#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

// A saved entry for the control with key "fire": moved, resized, faded.
void SaveFire(float opacity = 0.4f) {
    // The values differ from the design placement used by the tests, (0, 0) and 100 x 100, so a
    // control that was never updated cannot pass by accident.
    LayoutSetupData setup;
    auto record = std::make_shared<LayoutRectData>();
    record->AnchorPosition = {-200.0f, 50.0f};
    record->SizeDelta = {150.0f, 150.0f};
    record->AnchorMin = record->AnchorMax = record->Pivot = {0.5f, 0.5f};
    record->Opacity = opacity;
    setup.AddData("fire", record);
    LayoutSetupData::SaveFor("default", setup);
}

class ModifiableLayoutTest : public LayoutFixture {
  protected:
    // The saved entry reaches the control, which holds the setup's own record
    // and keeps its design placement as the original.
    void ExpectSavedPlacement(qx_ModifiableLayout& control) {
        EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(-200.0f, 50.0f));
        EXPECT_EQ(RectOf(control).SizeDelta(), Vector2(150.0f, 150.0f));
        EXPECT_FLOAT_EQ(control.CanvasAlpha()->alpha, 0.4f);
        // Compares the record itself, not its fields: later edits to the control's data have to
        // end up in the setup that gets saved.
        EXPECT_EQ(control.ThisRectData(),
                  qx_LayoutCustomizer::Instance()->LayoutData()->GetDataFor("fire"));
        EXPECT_EQ(control.OriginalRectData()->AnchorPosition, Vector2(0, 0));
        EXPECT_EQ(control.OriginalRectData()->SizeDelta, Vector2(100, 100));
    }
};

TEST_F(ModifiableLayoutTest, SavedPlacementReachesAControlMadeAfterTheCustomizer) {
    SaveFire();
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    MakeCustomizer(canvas);
    ExpectSavedPlacement(MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire"));
}

// There is no Frame() between creating the customizer and the check, so its creation alone has to
// bring the saved placement to controls that already exist.
TEST_F(ModifiableLayoutTest, SavedPlacementReachesAControlMadeBeforeTheCustomizer) {
    SaveFire();
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_ModifiableLayout& control = MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
    EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(0, 0));
    MakeCustomizer(canvas);
    ExpectSavedPlacement(control);
}

// While a scene loads, components may come up in either order, and the outcome must not depend on
// it. The two passes use different scene names because both are added to the same world.
TEST_F(ModifiableLayoutTest, SavedPlacementReachesControlsOfALoadedSceneInEitherOrder) {
    SaveFire();
    for (const bool controlFirst : {true, false}) {
        SCOPED_TRACE(controlFirst ? "control first" : "customizer first");
        qx_ModifiableLayout* control = nullptr;
        // The builder captures the loop's locals by reference, so a scene must not be loaded again
        // after its own pass has ended.
        world.AddScene(controlFirst ? "A" : "B", [&](World&) {
            Canvas& canvas = MakeCanvas("Canvas", 1.0f);
            if (controlFirst) control = &MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
            MakeCustomizer(canvas);
            if (!controlFirst) control = &MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
        });
        world.LoadScene(controlFirst ? "A" : "B");
        ASSERT_NE(control, nullptr);
        ExpectSavedPlacement(*control);
    }
}

// Covers the two reasons for keeping the design placement: the first control has a saved key but
// no customizer to deliver the entry, the second has a customizer but no entry under its key. The
// second still gets a mark from Prepare(), so a control can be edited before it has ever been
// saved.
TEST_F(ModifiableLayoutTest, WithoutSavedEntryOrCustomizerTheDesignPlacementStays) {
    SaveFire();
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_ModifiableLayout& lonely = MakeControl("Jump", canvas, {10, 20}, {80, 80}, "fire");
    EXPECT_EQ(RectOf(lonely).AnchoredPosition(), Vector2(10, 20));  // no customizer yet

    MakeCustomizer(canvas);
    qx_ModifiableLayout& other = MakeControl("Switch", canvas, {30, 40}, {80, 80}, "switch");
    EXPECT_EQ(RectOf(other).AnchoredPosition(), Vector2(30, 40));
    other.Prepare();
    EXPECT_NE(other.LayoutMark(), nullptr);
}

struct MarkCase {
    const char* name;
    Vector2 pivot;
};
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkOverControl : public LayoutFixture, public ::testing::WithParamInterface<MarkCase> {};

// The mark extends 5 units beyond each side, so 100 becomes 100 + 2 x 5 = 110. It has a centred
// pivot of its own, so the control's pivot must be compensated when the mark is placed. Comparing
// world corners catches a mark of the right size in the wrong place.
TEST_P(MarkOverControl, IsTheMarginLargerAndCentredWhateverThePivot) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(canvas);
    qx_ModifiableLayout& control =
        MakeControl("Fire", canvas, {40, -30}, {100, 100}, "fire", GetParam().pivot);
    customizer.ActiveCustomizer();
    UiRect& mark = RectOf(MarkOf(control));
    EXPECT_EQ(mark.GetRect().width, 110.0f);
    EXPECT_EQ(mark.GetRect().height, 110.0f);
    EXPECT_EQ(mark.Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(mark.LocalScale(), Vector3(1, 1, 1));
    const std::array<Vector3, 4> outer = mark.WorldCorners();
    const std::array<Vector3, 4> inner = RectOf(control).WorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole unrotated
    // rectangle.
    EXPECT_EQ(outer[0], inner[0] - Vector3(5, 5, 0));
    EXPECT_EQ(outer[2], inner[2] + Vector3(5, 5, 0));
    EXPECT_EQ(MarkOf(control).GetEntity().Name(), "Fire [Mark]");
    EXPECT_TRUE(mark.Parent() == customizer.marksPanel.TryGet());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkOverControl,
                         ::testing::Values(MarkCase{"Centre", {0.5f, 0.5f}},
                                           MarkCase{"BottomLeft", {0, 0}},
                                           MarkCase{"Odd", {1.0f, 0.25f}}),
                         [](const ::testing::TestParamInfo<MarkCase>& p) {
                             return std::string(p.param.name);
                         });

struct DragCase {
    const char* name;
    float controlScale;
    float customizerScale;
    Vector2 pointer;       // movement in screen pixels
    Vector2 markMoved;     // in the mark's canvas units
    Vector2 controlMoved;  // in the control's canvas units
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkDrag : public LayoutFixture, public ::testing::WithParamInterface<DragCase> {};

// A pointer movement in pixels is divided by the scale of each rectangle's own canvas. With the
// control at scale 2 and the mark at scale 1, 10 pixels become 5 units for the control and 10 for
// the mark, which is the same distance on screen.
TEST_P(MarkDrag, MovesMarkAndControlTheSameDistanceOnScreen) {
    const DragCase& c = GetParam();
    Canvas& controls = MakeCanvas("Controls", c.controlScale);
    // Equal scales share a single canvas, so the first case covers a customizer living on the
    // canvas of its controls.
    Canvas& editor =
        c.controlScale == c.customizerScale ? controls : MakeCanvas("Editor", c.customizerScale);
    qx_LayoutCustomizer& customizer = MakeCustomizer(editor);
    qx_ModifiableLayout& control = MakeControl("Fire", controls, {0, 0}, {100, 100}, "fire");
    customizer.ActiveCustomizer();
    UiRect& mark = RectOf(MarkOf(control));
    const Vector2 markBefore = mark.AnchoredPosition();
    MarkOf(control).Move(c.pointer);
    EXPECT_EQ(mark.AnchoredPosition() - markBefore, c.markMoved);
    EXPECT_EQ(RectOf(control).AnchoredPosition(), c.controlMoved);
}

// The movements are multiples of the scales, such as 30 / 1.5 = 20, so that the expected values
// carry no rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkDrag,
    ::testing::Values(DragCase{"OneCanvasScale1_5", 1.5f, 1.5f, {30, -30}, {20, -20}, {20, -20}},
                      DragCase{"Control2Customizer1", 2.0f, 1.0f, {10, 0}, {10, 0}, {5, 0}},
                      DragCase{"Control1Customizer2", 1.0f, 2.0f, {10, 4}, {5, 2}, {10, 4}},
                      DragCase{"Control1_5Customizer1", 1.5f, 1.0f, {30, 15}, {30, 15}, {20, 10}}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(ModifiableLayoutTest, SizeFactorKeepsTheCentreAndComesBackToTheDesign) {
    Canvas& controls = MakeCanvas("Controls", 2.0f);
    Canvas& editor = MakeCanvas("Editor", 1.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(editor);
    qx_ModifiableLayout& control =
        MakeControl("Fire", controls, {40, 30}, {100, 80}, "fire", {0, 0});
    customizer.ActiveCustomizer();
    UiRect& rect = RectOf(control);
    UiRect& mark = RectOf(MarkOf(control));
    const Vector2 centre = Centre(rect);
    const Vector2 markSize = mark.SizeDelta();  // (110, 90) x 2: the control's canvas is larger

    control.ModifySizeByFactor(1.5f);
    EXPECT_EQ(rect.SizeDelta(), Vector2(150, 120));
    EXPECT_EQ(Centre(rect), centre);
    EXPECT_EQ(rect.Pivot(), Vector2(0, 0));
    EXPECT_EQ(mark.SizeDelta(), markSize + Vector2(100, 80));  // 50 x 40 units at scale 2
    EXPECT_FLOAT_EQ(control.GetSizeFactor(), 1.5f);

    control.ModifySizeByFactor(1.0f);
    EXPECT_EQ(rect.SizeDelta(), Vector2(100, 80));
    EXPECT_EQ(Centre(rect), centre);
    EXPECT_EQ(mark.SizeDelta(), markSize);
    EXPECT_FLOAT_EQ(control.GetSizeFactor(), 1.0f);
}

// A factor is a ratio to the design width, which is undefined for width 0, so the getter logs an
// error and answers 1. The NaN factor logs the second error and leaves the size alone, since
// applying it would turn the rectangle's numbers into NaN.
TEST_F(ModifiableLayoutTest, ZeroDesignWidthAndBadFactorsAreLoggedAndHarmless) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_ModifiableLayout& control = MakeControl("Thin", canvas, {0, 0}, {0, 50}, "thin");
    EXPECT_EQ(control.GetSizeFactor(), 1.0f);
    control.ModifySizeByFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(RectOf(control).SizeDelta(), Vector2(0, 50));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(log.Records().back().contextName, "Thin");
}

// The opacity group is created by the first call to CanvasAlpha(), starting at the upper limit of
// allowedOpacity, and later calls return the same one. The limits therefore have to be set before
// that first call, as they are here.
TEST_F(ModifiableLayoutTest, OpacityGroupIsAddedOnceAndResetMakesItOpaque) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    MakeCustomizer(canvas);
    qx_ModifiableLayout& control = MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
    control.allowedOpacity = {0.1f, 0.8f};
    ASSERT_EQ(control.GetEntity().GetComponent<platform::UiGroup>(), nullptr);
    platform::UiGroup* group = control.CanvasAlpha();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.8f);
    EXPECT_EQ(control.CanvasAlpha(), group);

    group->alpha = 0.3f;
    RectOf(control).SetAnchoredPosition({70, 70});
    control.ResetToOriginal();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // fully opaque, above allowedOpacity.y
    EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(0, 0));
}

// Position and delta are given unrelated values on purpose: the control ends at (7, -3), which
// shows that dragging uses the delta and ignores where the pointer is.
TEST_F(ModifiableLayoutTest, MarkInputSelectsOnPressAndMovesByTheDragDelta) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(canvas);
    qx_ModifiableLayout& control = MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
    customizer.ActiveCustomizer();
    qx_MarkInput* input = MarkOf(control).GetEntity().GetComponent<qx_MarkInput>();
    ASSERT_NE(input, nullptr);
    platform::PointerEvent event;
    event.position = {500, 500};
    event.delta = {7, -3};
    input->OnPointerDown(event);
    EXPECT_EQ(window->CurrentLayout(), &control);
    input->OnDrag(event);
    EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(7, -3));

    input->layoutMark.Reset();  // an unset link in the template does nothing
    input->OnPointerDown(event);
    input->OnDrag(event);
    EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(7, -3));
}

// The first control to register keeps the key. The warning names the newcomer first and the holder
// second, and exactly one is expected for the pair.
TEST_F(ModifiableLayoutTest, ARegisteredKeyTakenAgainIsWarnedAboutNamingBoth) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    MakeCustomizer(canvas);
    MakeControl("Fire", canvas, {0, 0}, {100, 100}, "k");
    MakeControl("Jump", canvas, {0, 0}, {100, 100}, "k");
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "The layout key \"k\" of 'Jump' is also the key of 'Fire': only the first of them "
              "is saved.");
}

}  // namespace
}  // namespace layout_customizer::testing

namespace layout_customizer::testing {
namespace {

// For a control in a world canvas the mark becomes its sibling instead of going to the marks
// panel, so both share one coordinate space. Movement is then applied as it is: (6, -4) is not
// divided by the editor's scale of 2, and the control goes from (10, 10) to (16, 6). The margin
// remains 5 units a side, making 40 x 20 into 50 x 30.
TEST_F(LayoutFixture, InAWorldCanvasTheMarkStaysBesideItsControlAndMovesUnscaled) {
    Canvas& world3d = MakeCanvas("Cockpit", 1.0f);
    world3d.renderMode = platform::CanvasMode::World;
    Canvas& editor = MakeCanvas("Editor", 2.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(editor, false);
    qx_ModifiableLayout& control = MakeControl("Lever", world3d, {10, 10}, {40, 20}, "lever");
    customizer.ActiveCustomizer();
    UiRect& mark = RectOf(MarkOf(control));
    EXPECT_TRUE(mark.Parent() == RectOf(control).Parent());
    EXPECT_EQ(mark.SizeDelta(), Vector2(50, 30));
    const Vector2 before = mark.AnchoredPosition();
    MarkOf(control).Move({6, -4});
    EXPECT_EQ(mark.AnchoredPosition(), before + Vector2(6, -4));
    EXPECT_EQ(RectOf(control).AnchoredPosition(), Vector2(16, 6));
}

// Registration goes through the single Instance(), so a second customizer stays empty instead of
// taking a share of the controls.
TEST_F(LayoutFixture, WithTwoCustomizersEveryControlRegistersWithTheFirstFound) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_LayoutCustomizer& first = MakeCustomizer(canvas, false);
    qx_LayoutCustomizer& second = MakeCustomizer(canvas, false);
    MakeControl("Fire", canvas, {0, 0}, {100, 100}, "fire");
    MakeControl("Jump", canvas, {0, 0}, {100, 100}, "jump");
    EXPECT_EQ(qx_LayoutCustomizer::Instance(), &first);
    EXPECT_EQ(first.LayoutMarks().size(), 2u);
    EXPECT_TRUE(second.LayoutMarks().empty());
}

}  // namespace
}  // namespace layout_customizer::testing
