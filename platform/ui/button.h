#pragma once

#include "platform/core/component.h"
#include "platform/core/content_event.h"
#include "platform/core/reflection.h"
#include "platform/ui/pointer_event.h"

namespace platform {

// A push button. A click raises `onClick`: first the listeners that content
// configured (component + operation), then those that code subscribed. The
// pointer clicks it (a press and a release over it without a drag); so do
// Click() and the runner.
class Button : public Component, public PointerClickHook {
  public:
    bool interactable = true;
    ContentEvent<> onClick;

    // A completed press on the button, as the pointer, a test or the runner
    // makes it. Raises `onClick` only when the button is interactable and is
    // enabled on an active entity, as a press on screen would; otherwise nothing
    // happens.
    void Click();
    // Whether a click now would raise `onClick`.
    bool AcceptsClicks() const { return interactable && IsActiveAndEnabled(); }

    void OnPointerClick(const PointerEvent& /*event*/) override { Click(); }

    static void Describe(TypeBuilder& t) {
        t.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Operation("Click", &Button::Click);
    }
};

}  // namespace platform
