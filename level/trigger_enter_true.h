#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Activates `obj` when a collider tagged "Player" enters.
class TriggerEnterTrue final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "Player";

    TriggerEnterTrue() : OneObjectTrigger(TAG, true) {}
};

}  // namespace level
