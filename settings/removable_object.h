#pragma once

#include "platform/core/component.h"

namespace settings {

// Marks its entity as decorative: the object-hiding singletons deactivate it
// when the player hides decorative objects. No fields, no behaviour.
class RemovableObject : public platform::Component {};

}  // namespace settings
