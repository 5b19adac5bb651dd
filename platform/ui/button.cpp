/*
 * Raises a button's click event, but only while it accepts clicks.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::Click() {
    if (!AcceptsClicks()) return;
    onClick.InvokeWhileAlive(*this);
}

}  // namespace platform
