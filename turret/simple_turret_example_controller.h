#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "turret/abstract_weapon.h"
#include "turret/simple_turret.h"
#include "turret/turret_physics.h"

namespace turret {

// Aims a simple turret where the player clicks (a ray from the main camera
// through the mouse) and fires `weapon` along the first cannon on the space
// key. The turret rests, disabled, until the first click that hits something.
//
// Missing parts are logged once when it starts; a click or a shot that needs a
// missing part does nothing.
class SimpleTurretExampleController : public platform::Component {
  public:
    static constexpr const char* CLICK_LABEL = "Click over sphere to aim to it";
    static constexpr const char* SHOOT_LABEL = "Press space to shoot.";
    static constexpr const char* NO_TURRET = "SimpleTurretExampleController has no simpleTurret: ";
    static constexpr const char* NO_WEAPON = "SimpleTurretExampleController has no weapon: ";
    static constexpr const char* NO_CAMERA = "SimpleTurretExampleController found no main camera: ";
    static constexpr float CLICK_SPHERE_RADIUS = 0.3f;

    platform::Ref<SimpleTurret> simpleTurret;
    platform::Ref<AbstractWeapon> weapon;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("simpleTurret", &SimpleTurretExampleController::simpleTurret);
        t.Field("weapon", &SimpleTurretExampleController::weapon);
    }

    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;
    void OnDrawGizmos() override;

    const platform::Vector3& LastClickedPoint() const { return lastClickedPoint_; }

  private:
    platform::Ref<platform::Camera> mainCamera_;
    platform::Vector3 lastClickedPoint_;
    physics::QueryContext queries_;
};

}  // namespace turret
