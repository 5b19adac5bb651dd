#pragma once

#include "platform/core/component.h"
#include "platform/core/content_event.h"
#include "platform/core/reflection.h"

namespace platform {

// A push button. A click raises `onClick`: first the listeners that content
// configured (component + operation), then those that code subscribed.
class Button : public Component {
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

    static void Describe(TypeBuilder& t) {
        t.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Operation("Click", &Button::Click);
    }
};

}  // namespace platform
