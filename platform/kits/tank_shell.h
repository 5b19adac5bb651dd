#pragma once

#include <string>

#include "platform/core/component.h"

namespace platform {

class TypeBuilder;

// A shell fired by a GunController: flies along its forward axis at `speed`
// units per second and removes its entity `lifetime` seconds after it starts.
// `ammunition` names the kind it was loaded with.
class TankShell : public Component {
  public:
    std::string ammunition;
    float speed = 20.0f;
    float lifetime = 3.0f;

    static void Describe(TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace platform
