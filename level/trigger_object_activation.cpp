/*
 * Entry and exit share Switch and differ only in the flag passed. Nothing is counted: the latest
 * event of a matching collider decides the state.
 */
#include "level/trigger_object_activation.h"

#include "platform/physics/collider.h"

namespace level {

void TriggerObjectActivation::OnTriggerEnter(platform::Collider& other) {
    Switch(other, true);
}

void TriggerObjectActivation::OnTriggerLeave(platform::Collider& other) {
    Switch(other, false);
}

void TriggerObjectActivation::Switch(const platform::Collider& other, bool active) {
    if (!other.GetEntity().CompareTag(PLAYER_TAG)) return;
    if (platform::Entity* target = objectToActivate.TryGet()) target->SetActive(active);
}

}  // namespace level
