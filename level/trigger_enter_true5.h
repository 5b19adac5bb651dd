#pragma once

#include "level/one_object_trigger.h"

namespace level {

// Deactivates `obj` when a collider tagged "Flame" enters.
class TriggerEnterTrue5 final : public OneObjectTrigger {
  public:
    static constexpr std::string_view TAG = "Flame";

    TriggerEnterTrue5() : OneObjectTrigger(TAG, false) {}
};

}  // namespace level
