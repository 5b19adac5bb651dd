#pragma once

#include "platform/core/component.h"
#include "platform/core/content_event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class TypeBuilder;
class UiGraphic;

// An on/off switch: a pointer click (or Click()) inverts it. `onValueChanged`
// is raised with the new state whenever the state changes, never when it
// stays. The optional `graphic` (a check mark) is shown while on and hidden
// while off, through its tint's alpha.
class Toggle : public Component, public PointerClickHook {
  public:
    bool interactable = true;
    Ref<UiGraphic> graphic;
    ContentEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // A completed press: inverts the state when the toggle is interactable
    // and enabled on an active entity.
    void Click();

    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;

    static void Describe(TypeBuilder& t);

  private:
    void Show();

    bool isOn_ = true;
};

}  // namespace platform
