#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Activates `obj` when a collider tagged "gun" enters.
class TriggerEnterTrue2 final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "gun";

    TriggerEnterTrue2() : OneObjectTrigger(TAG, true) {}
};

}  // namespace level
