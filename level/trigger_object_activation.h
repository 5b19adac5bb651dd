#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace level {

// Keeps `objectToActivate` active while the player stands in the volume: a
// collider tagged "Player" entering activates it, one leaving deactivates it.
// Other tags are ignored.
class TriggerObjectActivation : public platform::Component {
  public:
    static constexpr std::string_view PLAYER_TAG = "Player";

    platform::Ref<platform::Entity> objectToActivate;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("objectToActivate", &TriggerObjectActivation::objectToActivate);
    }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerLeave(platform::Collider& other) override;

  private:
    void Switch(const platform::Collider& other, bool active);
};

}  // namespace level
