#pragma once

#include <optional>
#include <string>

#include "platform/core/object.h"

namespace platform {
class Component;
class World;
struct FieldInfo;
}  // namespace platform

namespace runner {

// One "--watch entity-path:Component.member": the member of the first
// component of that class on the entity at that path ("Base/Turret"; a copy
// by its name, the first one that still exists, or by its display name,
// "Enemy#3", that one only), read
// through reflection. The entity is looked up again whenever the one found
// before is gone, so a watch follows scene loads.
class MemberWatch {
  public:
    // Empty when the text is not of the form "path:Component.member".
    static std::optional<MemberWatch> Parse(const std::string& text);

    const std::string& Text() const { return text_; }

    // The member's value as compact JSON, or empty when the entity, the
    // component or the member can't be found now. `why` says which.
    std::string Read(platform::World& world, std::string& why);

  private:
    platform::Component* Resolve(platform::World& world, std::string& why);

    std::string text_;
    std::string entityPath_;
    std::string component_;
    std::string member_;
    platform::Ref<platform::Component> found_;
};

}  // namespace runner
