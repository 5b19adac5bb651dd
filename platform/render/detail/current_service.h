#pragma once
// Class-level operations (Gui::Label, Screen::Height, ...) act on a service of
// World::Current(). Without a world there is nothing to act on: the call is
// logged and the caller falls back to its default.

#include <string_view>

#include "platform/core/world.h"

namespace platform::detail {

void LogNoWorld(std::string_view operation);

template <class S>
S* CurrentService(std::string_view operation) {
    World* world = World::Current();
    if (world == nullptr) {
        LogNoWorld(operation);
        return nullptr;
    }
    return &world->GetService<S>();
}

}  // namespace platform::detail
