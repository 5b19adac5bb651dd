#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace level {

// Base of the one-object triggers (TriggerEnterTrue to TriggerEnterTrue5):
// when a collider whose entity bears exactly the trigger's tag enters the
// volume, `obj` is activated or deactivated. Any other tag, or an `obj` that no
// longer exists, changes nothing.
class OneObjectTrigger : public platform::Component {
  public:
    platform::Ref<platform::Entity> obj;

    static void Describe(platform::TypeBuilder& t) { t.Field("obj", &OneObjectTrigger::obj); }

    std::string_view Tag() const { return tag_; }
    bool Activates() const { return activate_; }

    void OnTriggerEnter(platform::Collider& other) override;

  protected:
    OneObjectTrigger(std::string_view tag, bool activate) : tag_(tag), activate_(activate) {}

  private:
    std::string_view tag_;
    bool activate_;
};

}  // namespace level
