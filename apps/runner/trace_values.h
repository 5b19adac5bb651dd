#pragma once

#include <string>

#include "platform/core/reflection.h"

namespace runner {

// References in traces name what they point to by path, never by instance id,
// so that two runs write the same bytes: {"entity": "Base/Turret"} or
// {"entity": "Base/Turret", "component": "SuperTurret"}, {"asset": "name"}.
class TraceReferenceWriter final : public platform::FieldWriteContext {
  public:
    void WriteReference(platform::JsonWriter& writer,
                        const platform::Object* object) const override;
};

// "Root/Child/Grandchild".
std::string EntityPath(const platform::Entity& entity);

}  // namespace runner
