#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"

namespace level {

// Enables the box collider `triggerToActivate` when any collider enters (no
// tag test); it never disables it again.
class EdgeClimbTriggerActivate : public platform::Component {
  public:
    platform::Ref<platform::BoxCollider> triggerToActivate;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    }

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace level
