#pragma once

#include "platform/core/component.h"
#include "platform/core/content_event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace settings {

// An event with listeners that carries one bool; listeners are added in code
// or bound by the scene.
using BooleanEvent = platform::ContentEvent<bool>;

// The on/off widget of the options panels. A click or tap inverts the state,
// recolours the background and the knob, jumps the knob to the anchored
// position of the matching marker (`leftPos` off, `rightPos` on) and raises
// `StateChanged` with the new state. `SetStartState` shows a state without
// raising anything. Missing images keep their colour; without a knob, or
// without the marker of the state, the knob stays where it is.
class Switch : public platform::Component, public platform::PointerClickHook {
  public:
    platform::Ref<platform::UiImage> background;
    platform::Ref<platform::UiImage> switchImage;
    platform::Color offBackGroundColor{0.55f, 0.55f, 0.58f, 1.0f};
    platform::Color onBackGroundColor{0.3f, 0.75f, 0.4f, 1.0f};
    platform::Color offSwitchColor = platform::Color::White();
    platform::Color onSwitchColor = platform::Color::White();
    platform::Ref<platform::UiRect> leftPos;
    platform::Ref<platform::UiRect> rightPos;

    BooleanEvent StateChanged;

    bool IsOn() const { return isOn_; }
    void SetStartState(bool on);

    // A click or tap on the widget (or one of its children without a click
    // handler of its own).
    void OnPointerClick(const platform::PointerEvent& event) override;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("background", &Switch::background)
            .Field("switchImage", &Switch::switchImage)
            .Field("offBackGroundColor", &Switch::offBackGroundColor)
            .Field("onBackGroundColor", &Switch::onBackGroundColor)
            .Field("offSwitchColor", &Switch::offSwitchColor)
            .Field("onSwitchColor", &Switch::onSwitchColor)
            .Field("leftPos", &Switch::leftPos)
            .Field("rightPos", &Switch::rightPos)
            .Field("StateChanged", &Switch::StateChanged)
            .Property("IsOn", &Switch::IsOn)
            .Operation("SetStartState", &Switch::SetStartState);
    }

  private:
    void ChangeState();
    void Show(bool on);

    bool isOn_ = false;
};

}  // namespace settings
