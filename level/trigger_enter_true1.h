#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Deactivates `obj` when a collider tagged "Player" enters.
class TriggerEnterTrue1 final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "Player";

    TriggerEnterTrue1() : OneObjectTrigger(TAG, false) {}
};

}  // namespace level
