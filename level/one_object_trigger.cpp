/*
 * The target is resolved anew at each matching entry, so one destroyed since then is skipped.
 */
#include "level/one_object_trigger.h"

#include "platform/physics/collider.h"

namespace level {

void OneObjectTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!other.GetEntity().CompareTag(tag_)) return;
    if (platform::Entity* target = obj.TryGet()) target->SetActive(activate_);
}

}  // namespace level
