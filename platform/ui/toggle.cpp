/*
 * Turns clicks and calls into an on/off state mirrored in the mark's tint: Click checks the gates
 * and goes through SetIsOn, which updates state and mark before it raises the event, so listeners
 * find both already changed.
 */
#include "platform/ui/toggle.h"

#include "platform/core/reflection.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_group.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Show();
    onValueChanged.InvokeWhileAlive(*this, isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled() || !UiGroup::InteractableAt(GetEntity())) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

void Toggle::OnEnable() {
    Show();
}

// With a duration of 0 the cross-fade sets the tint at once and queues nothing.
void Toggle::Show() {
    if (UiGraphic* mark = graphic.TryGet()) mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::Describe(TypeBuilder& t) {
    t.Field("interactable", &Toggle::interactable)
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("Click", &Toggle::Click)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace platform
