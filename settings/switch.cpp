/*
 * Turns a click into an inverted state, a redraw and an event, while SetStartState shares the
 * redraw but skips the event.
 */
#include "settings/switch.h"

namespace settings {

void Switch::OnPointerClick(const platform::PointerEvent& /*event*/) {
    ChangeState();
}

void Switch::ChangeState() {
    isOn_ = !isOn_;
    Show(isOn_);
    // Raised last, so that listeners find the new state already stored and shown, and no member is
    // used after they have run.
    StateChanged.InvokeWhileAlive(*this, isOn_);
}

void Switch::SetStartState(bool on) {
    isOn_ = on;
    Show(on);
}

void Switch::Show(bool on) {
    if (platform::UiImage* image = background.TryGet())
        image->SetColor(on ? onBackGroundColor : offBackGroundColor);
    platform::UiImage* knob = switchImage.TryGet();
    if (knob == nullptr) return;
    knob->SetColor(on ? onSwitchColor : offSwitchColor);
    const platform::UiRect* marker = (on ? rightPos : leftPos).TryGet();
    platform::UiRect* knobRect = knob->GetUiRect();
    if (marker != nullptr && knobRect != nullptr)
        knobRect->SetAnchoredPosition(marker->AnchoredPosition());
}

}  // namespace settings
