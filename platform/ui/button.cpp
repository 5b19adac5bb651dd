#include "platform/ui/button.h"

#include <vector>

namespace platform {

void Button::Click() {
    if (!AcceptsClicks()) return;
    // A listener may destroy this button, and between frames a scene load frees
    // it at once (a picker that reloads its scene). So the listeners are called
    // one by one, from a copy of the list, and the walk stops as soon as the
    // button is gone: nothing of it, `onClick` included, is touched afterwards.
    const ObjectId self = Id();
    const std::vector<PersistentCall> calls = onClick.PersistentCalls();
    for (const PersistentCall& call : calls) {
        detail::InvokePersistentCall(call, nullptr, nullptr);
        if (!Object::IsAlive(self)) return;
    }
    onClick.Runtime().Invoke();
}

}  // namespace platform
