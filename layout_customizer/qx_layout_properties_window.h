#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

namespace layout_customizer {

class qx_ModifiableLayout;

// The layout editor's window for the selected control: opacity and size
// sliders, four step buttons, a reset button and a fold button for the
// properties panel. Content binds the widgets to the operations below.
class qx_LayoutPropertiesWindow : public platform::Component {
  public:
    static constexpr std::string_view TOO_FEW_ICONS =
        "visibleIcons needs two icons (shown, folded); the fold button's icon is left as it is.";

    float buttonMoveSteps = 2.0f;  // screen pixels per press of a step button
    platform::Ref<platform::Entity> content;
    platform::Ref<platform::Entity> propsWindow;
    platform::Ref<platform::Slider> opacitySlider;
    platform::Ref<platform::Slider> sizeSlider;
    platform::Ref<platform::UiImage> visibilityImg;
    std::vector<platform::Ref<platform::Sprite>> visibleIcons;  // [0] shown, [1] folded

    // Sets the sliders' ranges and values from the control without changing it.
    void PrepareForLayout(qx_ModifiableLayout* layout);
    void OnOpacityChange(float value);
    void OnSizeChange(float value);
    // 1 right, -1 left, 2 up, -2 down; anything else does nothing.
    void Move(int direction);
    void TogglePropsWindow();
    void ResetLayout();
    void Show();
    void Hide();

    qx_ModifiableLayout* CurrentLayout() const { return currentLayout.TryGet(); }

    static void Describe(platform::TypeBuilder& t);

  private:
    void ShowIcon(std::size_t index);

    platform::Ref<qx_ModifiableLayout> currentLayout;
    bool internalMod = false;
    bool internalOpaMod = false;
};

}  // namespace layout_customizer
