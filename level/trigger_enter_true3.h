#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Deactivates `obj` when a collider tagged "gun" enters.
class TriggerEnterTrue3 final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "gun";

    TriggerEnterTrue3() : OneObjectTrigger(TAG, false) {}
};

}  // namespace level
