/*
 * Edits one control at a time through sliders and step buttons. PrepareForLayout() picks the
 * control and loads the sliders from it; after that the change handlers write opacity and size
 * back, and Move() goes through the control's mark. Hide() drops the control, so the handlers do
 * nothing until the next PrepareForLayout().
 */
#include "layout_customizer/qx_layout_properties_window.h"

#include "layout_customizer/qx_layout_mark.h"
#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/log.h"

namespace layout_customizer {
namespace {

// Sets a slider's range without ever passing through a minimum above the
// maximum (which a slider refuses).
void SetRange(platform::Slider& slider, float min, float max) {
    // A range of 2 to 3 on a slider still at 0 to 1 needs the maximum raised first, as a minimum
    // of 2 would lie above 1. Otherwise the new minimum fits under the old maximum and can go
    // first.
    if (min > slider.MaxValue()) {
        slider.SetMaxValue(max);
        slider.SetMinValue(min);
    } else {
        slider.SetMinValue(min);
        slider.SetMaxValue(max);
    }
}

}  // namespace

void qx_LayoutPropertiesWindow::PrepareForLayout(qx_ModifiableLayout* layout) {
    if (layout == nullptr) return;
    // Setting a slider can call the change handlers while currentLayout is still the previous
    // control. The two flags make them return at once, so that control isn't altered by the new
    // one's values.
    internalMod = true;
    internalOpaMod = true;
    if (platform::Slider* slider = opacitySlider.TryGet()) {
        if (layout->allowModifyOpacity) {
            // The range is set before the value, so the value meets this control's limits and not
            // the last one's.
            SetRange(*slider, layout->allowedOpacity.x, layout->allowedOpacity.y);
            if (platform::UiGroup* group = layout->CanvasAlpha()) slider->SetValue(group->alpha);
        }
        slider->GetEntity().SetActive(layout->allowModifyOpacity);
    }
    if (platform::Slider* slider = sizeSlider.TryGet()) {
        if (layout->allowModifySize) {
            SetRange(*slider, layout->allowedSizeRange.x, layout->allowedSizeRange.y);
            slider->SetValue(layout->GetSizeFactor());
        }
        slider->GetEntity().SetActive(layout->allowModifySize);
    }
    currentLayout = platform::Ref<qx_ModifiableLayout>(layout);
    internalMod = false;
    internalOpaMod = false;
}

void qx_LayoutPropertiesWindow::OnOpacityChange(float value) {
    if (internalOpaMod) return;
    if (qx_ModifiableLayout* layout = currentLayout.TryGet()) {
        if (platform::UiGroup* group = layout->CanvasAlpha()) group->alpha = value;
    }
}

void qx_LayoutPropertiesWindow::OnSizeChange(float value) {
    if (internalMod) return;
    if (qx_ModifiableLayout* layout = currentLayout.TryGet()) layout->ModifySizeByFactor(value);
}

void qx_LayoutPropertiesWindow::Move(int direction) {
    qx_ModifiableLayout* layout = currentLayout.TryGet();
    if (layout == nullptr) return;
    platform::Vector2 step;
    // The sign gives the way and the number the axis: 1 and -1 step along x, 2 and -2 along y. Any
    // other value, 0 included, moves nothing.
    switch (direction) {
        case 1:
            step = {1.0f, 0.0f};
            break;
        case -1:
            step = {-1.0f, 0.0f};
            break;
        case 2:
            step = {0.0f, 1.0f};
            break;
        case -2:
            step = {0.0f, -1.0f};
            break;
        default:
            return;
    }
    // Moving through the mark keeps mark and control together; without a mark nothing moves.
    if (qx_LayoutMark* mark = layout->LayoutMark()) mark->Move(step * buttonMoveSteps);
}

void qx_LayoutPropertiesWindow::TogglePropsWindow() {
    platform::Entity* panel = propsWindow.TryGet();
    if (panel == nullptr) return;
    const bool wasActive = panel->ActiveSelf();
    panel->SetActive(!wasActive);
    // Icon 0 goes with an open panel and icon 1 with a closed one, hence the state from before the
    // switch.
    ShowIcon(wasActive ? 1 : 0);
}

void qx_LayoutPropertiesWindow::ResetLayout() {
    qx_ModifiableLayout* layout = currentLayout.TryGet();
    if (layout == nullptr) return;
    layout->ResetToOriginal();
    // The sliders still show the edited values, so they are loaded again from the reset control.
    PrepareForLayout(layout);
}

void qx_LayoutPropertiesWindow::Show() {
    if (platform::Entity* window = content.TryGet()) window->SetActive(true);
}

void qx_LayoutPropertiesWindow::Hide() {
    currentLayout.Reset();
    ShowIcon(0);
    if (platform::Entity* window = content.TryGet()) window->SetActive(false);
}

void qx_LayoutPropertiesWindow::ShowIcon(std::size_t index) {
    platform::UiImage* image = visibilityImg.TryGet();
    if (image == nullptr) return;
    // The calls above pass 0 or 1, so two icons are enough for both.
    if (visibleIcons.size() < 2) {
        platform::Log::Error(TOO_FEW_ICONS, this);
        return;
    }
    image->SetSprite(visibleIcons[index]);
}

void qx_LayoutPropertiesWindow::Describe(platform::TypeBuilder& t) {
    t.Field("buttonMoveSteps", &qx_LayoutPropertiesWindow::buttonMoveSteps)
        .Field("content", &qx_LayoutPropertiesWindow::content)
        .Field("propsWindow", &qx_LayoutPropertiesWindow::propsWindow)
        .Field("opacitySlider", &qx_LayoutPropertiesWindow::opacitySlider)
        .Field("sizeSlider", &qx_LayoutPropertiesWindow::sizeSlider)
        .Field("visibilityImg", &qx_LayoutPropertiesWindow::visibilityImg)
        .Field("visibleIcons", &qx_LayoutPropertiesWindow::visibleIcons)
        .Operation("OnOpacityChange", &qx_LayoutPropertiesWindow::OnOpacityChange)
        .Operation("OnSizeChange", &qx_LayoutPropertiesWindow::OnSizeChange)
        .Operation("Move", &qx_LayoutPropertiesWindow::Move)
        .Operation("TogglePropsWindow", &qx_LayoutPropertiesWindow::TogglePropsWindow)
        .Operation("ResetLayout", &qx_LayoutPropertiesWindow::ResetLayout)
        .Operation("Show", &qx_LayoutPropertiesWindow::Show)
        .Operation("Hide", &qx_LayoutPropertiesWindow::Hide);
}

}  // namespace layout_customizer
