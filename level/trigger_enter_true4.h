#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Activates `obj` when a collider tagged "Flame" enters.
class TriggerEnterTrue4 final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "Flame";

    TriggerEnterTrue4() : OneObjectTrigger(TAG, true) {}
};

}  // namespace level
