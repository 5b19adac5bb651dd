/*
 * Schedules its entity's removal at start, reading destroyAfter only then.
 */
#include "level/kit_destroy_timed.h"

#include "platform/core/world.h"

namespace level {

void Kit_DestroyTimed::OnStart() {
    GetWorld().Destroy(GetEntity(), destroyAfter);
}

}  // namespace level
