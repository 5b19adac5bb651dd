#pragma once

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace settings::detail {

// The first component of a kind lives on across scene loads; a later one (a
// scene that brings its own again) destroys its entity at the end of the
// frame. True for the one kept.
template <class T>
bool KeepFirstAcrossLoads(T& self, platform::Ref<T>& instance) {
    if (instance && instance.Get() != &self) {
        self.GetWorld().Destroy(&self.GetEntity());
        return false;
    }
    instance = &self;
    self.GetWorld().KeepAcrossLoads(self.GetEntity());
    return true;
}

}  // namespace settings::detail
