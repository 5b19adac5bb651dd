/*
 * Drives the properties window with two controls whose allowed ranges differ. Selecting a mark
 * makes its control current and loads that control's limits and values into the sliders, while
 * slider movements and step buttons write back to the current control. The main hazard is
 * feedback: loading a slider can change its value, and that must not be taken for an edit by the
 * user.
 */
#include <gtest/gtest.h>

#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

class PropertiesWindowTest : public LayoutFixture {
  protected:
    // The members below are initialised before this body runs, in the order they are declared, so
    // the canvas has to come before the customizer and the controls. Ranges are set before
    // activation, and the tests need the activation to have marks to select.
    PropertiesWindowTest() {
        a.allowedSizeRange = {0.5f, 1.7f};
        a.allowedOpacity = {0.02f, 1.0f};
        b.allowedSizeRange = {2.0f, 3.0f};  // above a's whole range
        b.allowedOpacity = {0.5f, 0.9f};
        customizer.ActiveCustomizer();
    }
    Canvas& canvas = MakeCanvas("Canvas", 2.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(canvas);
    qx_ModifiableLayout& a = MakeControl("A", canvas, {-100, 0}, {100, 100}, "a");
    qx_ModifiableLayout& b = MakeControl("B", canvas, {100, 0}, {50, 50}, "b");
};

// Directions are signed numbers: 1 is right, 2 is up, and the negative values are their opposites.
// Any other number is ignored, which is why the control is back at (-100, 0) after 3 and 0.
TEST_F(PropertiesWindowTest, StepButtonsMoveByScreenPixels) {
    MarkOf(a).Selected();
    const Vector2 mark = RectOf(MarkOf(a)).AnchoredPosition();
    window->Move(1);  // 2 pixels on a canvas of scale 2: 1 unit
    EXPECT_EQ(RectOf(a).AnchoredPosition(), Vector2(-99, 0));
    EXPECT_EQ(RectOf(MarkOf(a)).AnchoredPosition(), mark + Vector2(1, 0));
    window->Move(2);
    EXPECT_EQ(RectOf(a).AnchoredPosition(), Vector2(-99, 1));
    window->Move(-2);
    window->Move(-1);
    window->Move(3);  // not a direction
    window->Move(0);
    EXPECT_EQ(RectOf(a).AnchoredPosition(), Vector2(-100, 0));
}

// Both ranges of the second control exclude the first one's values, so loading them forces each
// slider to move from 0.3 and 0.6. Neither control may receive that movement. The second control
// keeps factor 1 even though its slider cannot show less than 2.
TEST_F(PropertiesWindowTest, PreparingForAnotherControlLeavesTheFirstUnchanged) {
    a.CanvasAlpha()->alpha = 0.3f;
    a.ModifySizeByFactor(0.6f);
    MarkOf(a).Selected();
    EXPECT_FLOAT_EQ(opacitySlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(sizeSlider->Value(), 0.6f);

    MarkOf(b).Selected();  // its ranges move the sliders' values
    EXPECT_FLOAT_EQ(a.CanvasAlpha()->alpha, 0.3f);
    EXPECT_FLOAT_EQ(a.GetSizeFactor(), 0.6f);
    EXPECT_FLOAT_EQ(sizeSlider->MinValue(), 2.0f);
    EXPECT_FLOAT_EQ(sizeSlider->MaxValue(), 3.0f);
    EXPECT_FLOAT_EQ(sizeSlider->Value(), 2.0f);  // b's factor 1, clamped into its range
    EXPECT_FLOAT_EQ(b.GetSizeFactor(), 1.0f);
    EXPECT_FLOAT_EQ(opacitySlider->Value(), 0.9f);
    EXPECT_FLOAT_EQ(b.CanvasAlpha()->alpha, 0.9f);  // added with allowedOpacity.y
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Complements the test above: ignoring slider events has to end with the preparation, or the
// user's first movement would be lost.
TEST_F(PropertiesWindowTest, TheFirstSliderMovementAfterPreparingApplies) {
    MarkOf(a).Selected();
    ASSERT_FLOAT_EQ(opacitySlider->Value(), 1.0f);
    opacitySlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(a.CanvasAlpha()->alpha, 0.5f);
    sizeSlider->SetValue(1.5f);
    EXPECT_EQ(RectOf(a).SizeDelta(), Vector2(150, 150));
}

// Selecting the other control afterwards shows that the sliders are switched on again and not
// merely hidden once.
TEST_F(PropertiesWindowTest, ControlsThatAllowNoChangeHideTheirSliders) {
    b.allowModifyOpacity = false;
    b.allowModifySize = false;
    MarkOf(b).Selected();
    EXPECT_FALSE(opacitySlider->GetEntity().ActiveSelf());
    EXPECT_FALSE(sizeSlider->GetEntity().ActiveSelf());
    MarkOf(a).Selected();
    EXPECT_TRUE(opacitySlider->GetEntity().ActiveSelf());
    EXPECT_TRUE(sizeSlider->GetEntity().ActiveSelf());
}

// Before the reset the size is 50 x 2.5 = 125 and the position has moved by one unit. The reset
// goes to the design values even where they lie outside the allowed ranges, so the sliders show
// the nearest allowed value while the control keeps opacity 1 and factor 1.
TEST_F(PropertiesWindowTest, ResetRestoresTheDesignAndMovesTheSliders) {
    b.CanvasAlpha()->alpha = 0.6f;
    MarkOf(b).Selected();
    sizeSlider->SetValue(2.5f);
    window->Move(1);
    window->ResetLayout();
    EXPECT_EQ(RectOf(b).AnchoredPosition(), Vector2(100, 0));
    EXPECT_EQ(RectOf(b).SizeDelta(), Vector2(50, 50));
    EXPECT_FLOAT_EQ(b.CanvasAlpha()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(opacitySlider->Value(), 0.9f);  // 1.0 clamped to b's range
    EXPECT_FLOAT_EQ(sizeSlider->Value(), 2.0f);
    EXPECT_FLOAT_EQ(b.CanvasAlpha()->alpha, 1.0f);  // preparing changed nothing
}

// Icon 1 stands for the folded panel and icon 0 is the initial one. Hide() puts icon 0 back
// although the panel is still inactive, so the next toggle has to go by the panel's state, not by
// the icon, to open it.
TEST_F(PropertiesWindowTest, FoldStateOutlivesSelectionAndHideShowsTheFirstIcon) {
    MarkOf(a).Selected();
    platform::Entity& panel = *window->propsWindow;
    platform::UiImage& icon = *window->visibilityImg;
    window->TogglePropsWindow();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(icon.sprite.TryGet(), window->visibleIcons[1].TryGet());
    MarkOf(b).Selected();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(icon.sprite.TryGet(), window->visibleIcons[1].TryGet());
    window->Hide();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(icon.sprite.TryGet(), window->visibleIcons[0].TryGet());
    EXPECT_EQ(window->CurrentLayout(), nullptr);
    window->TogglePropsWindow();
    EXPECT_TRUE(panel.ActiveSelf());
}

// Hide() clears the current control, after which each of these calls must return early. Toggling
// needs two icons, so cutting the list to one yields a single logged error naming the window.
TEST_F(PropertiesWindowTest, WithoutACurrentControlNothingHappensAndFewIconsAreLogged) {
    window->Hide();
    window->Move(1);
    window->OnSizeChange(1.5f);
    window->OnOpacityChange(0.1f);
    window->ResetLayout();
    EXPECT_EQ(RectOf(a).SizeDelta(), Vector2(100, 100));
    window->visibleIcons.resize(1);
    window->TogglePropsWindow();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Records().back().contextName, window->Name());
}

}  // namespace
}  // namespace layout_customizer::testing
