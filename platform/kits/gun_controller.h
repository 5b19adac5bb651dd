#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

class TypeBuilder;

// The tank vehicle kit's gun, on the tank's entity. Fire copies `shellTemplate`
// at the muzzle (its own transform when `muzzle` is unset), facing the muzzle's
// forward axis, and loads the copy's TankShell (added when the template has
// none) with the current ammunition and the gun's shell speed and lifetime.
// ChangeAmmunition steps through `ammunition`, wrapping at the end.
class GunController : public Component {
  public:
    static constexpr const char* NO_SHELL_TEMPLATE = "GunController has no shell template: ";
    static constexpr const char* SHELLS_FIRED_COUNTER = "shells fired";

    Ref<Entity> shellTemplate;
    Ref<Transform> muzzle;
    // Names of the ammunition kinds; a shell carries the current one.
    std::vector<std::string> ammunition;
    int currentAmmunition = 0;
    float shellSpeed = 20.0f;
    float shellLifetime = 3.0f;

    static void Describe(TypeBuilder& t);

    void Fire();
    void ChangeAmmunition();

    // The current kind's name; empty when the list is empty.
    std::string CurrentAmmunition() const;
    int ShotsFired() const { return shotsFired_; }

  private:
    int shotsFired_ = 0;
};

}  // namespace platform
