#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace turret {

// Anything a cannon fires. The weapon sets and clears WeaponReady itself; the
// turret only reads it.
class AbstractWeapon : public platform::Component {
  public:
    // The muzzle; the turret sets it to its cannon's shoot point right after copying.
    platform::Ref<platform::Transform> shootPoint;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("shootPoint", &AbstractWeapon::shootPoint).Doc("the muzzle, where bullets start");
    }

    bool WeaponReady() const { return weaponReady_; }
    void SetWeaponReady(bool ready) { weaponReady_ = ready; }

    // Called once by the turret after the copy is made, named and placed.
    virtual void ManualInitialization() = 0;
    // Fires at a target (none for a forced shot). `_direction` is the cannon's
    // firing axis; `_localHitOffset` is a world-space offset added to the
    // target's position to find the aim point.
    virtual void Shoot(const platform::Ref<platform::Entity>& target,
                       const platform::Vector3& _direction,
                       const platform::Vector3& _localHitOffset) = 0;
    // Fires at a world point.
    virtual void Shoot(const platform::Vector3& _position, const platform::Vector3& _direction,
                       const platform::Vector3& _localHitOffset) = 0;

  private:
    bool weaponReady_ = false;
};

}  // namespace turret
