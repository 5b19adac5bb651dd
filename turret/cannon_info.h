#pragma once

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "turret/abstract_weapon.h"
#include "turret/cannon_controller.h"
#include "turret/recoil_controller.h"
#include "turret/value_ranges.h"

namespace turret {

// One cannon of a full turret: the designer's parts and, after set-up, the
// weapon copy and recoil component the turret made for it.
struct CannonInfo {
    platform::Ref<CannonController> cannonController;
    // Template of the weapon; a copy is made at the turret's creation.
    platform::Ref<AbstractWeapon> weaponPrefab;
    // The muzzle, handed to the weapon and used to spread several cannons' shots.
    platform::Ref<platform::Transform> shootPoint;
    bool recoil = false;
    platform::Ref<platform::Transform> recoilAnchor;
    float forwardSpeed = 0.0f;
    float backwardsSpeed = 0.0f;
    float maxDistance = 0.0f;
    // Run time: the live weapon made from weaponPrefab, and the anchor's recoil component.
    platform::Ref<AbstractWeapon> weapon;
    platform::Ref<RecoilController> recoilController;

    const platform::Ref<RecoilController>& GetRecoilController() const { return recoilController; }
    void SetRecoilController(const platform::Ref<RecoilController>& value) {
        recoilController = value;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("cannonController", &CannonInfo::cannonController);
        t.Field("weaponPrefab", &CannonInfo::weaponPrefab);
        t.Field("shootPoint", &CannonInfo::shootPoint);
        t.Field("recoil", &CannonInfo::recoil);
        t.Field("recoilAnchor", &CannonInfo::recoilAnchor);
        t.Field("forwardSpeed", &CannonInfo::forwardSpeed).Range(-ranges::SPEED, ranges::SPEED);
        t.Field("backwardsSpeed", &CannonInfo::backwardsSpeed).Range(-ranges::SPEED, ranges::SPEED);
        t.Field("maxDistance", &CannonInfo::maxDistance).Range(-ranges::DISTANCE, ranges::DISTANCE);
        t.Field("weapon", &CannonInfo::weapon);
        t.Field("RecoilController", &CannonInfo::recoilController);
    }
};

}  // namespace turret
