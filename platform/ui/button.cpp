#include "platform/ui/button.h"

namespace platform {

void Button::Click() {
    if (!AcceptsClicks()) return;
    onClick.Invoke();
}

}  // namespace platform
