/*
 * Switches on the referenced box collider on entry; without one, nothing happens.
 */
#include "level/edge_climb_trigger_activate.h"

namespace level {

void EdgeClimbTriggerActivate::OnTriggerEnter(platform::Collider& /*other*/) {
    if (platform::BoxCollider* trigger = triggerToActivate.TryGet()) trigger->SetEnabled(true);
}

}  // namespace level
