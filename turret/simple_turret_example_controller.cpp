/*
 * Turns mouse clicks into aim points for a simple turret and the space key into shots. OnStart
 * finds the camera and prepares the turret and weapon; OnUpdate then casts a ray for each click
 * and passes the hit to the turret, which does the turning through its own controllers. The last
 * hit is kept so that the gizmo can mark it.
 */
#include "turret/simple_turret_example_controller.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/color.h"
#include "platform/math/functions.h"
#include "platform/render/gizmos.h"
#include "platform/render/gui_layout.h"
#include "turret/turret_physics.h"

namespace turret {

void SimpleTurretExampleController::OnStart() {
    queries_.world = &GetWorld();
    mainCamera_ = platform::Camera::Main(GetWorld());
    if (!mainCamera_) platform::Log::Error(NO_CAMERA + GetEntity().Name(), this);
    if (SimpleTurret* turret = simpleTurret.TryGet()) {
        // Disabling makes the turret idle as long as its aim is not forced; the first hit in
        // OnUpdate enables it again.
        turret->SetEnabled(false);
    } else {
        platform::Log::Error(NO_TURRET + GetEntity().Name(), this);
    }
    if (AbstractWeapon* w = weapon.TryGet()) {
        w->ManualInitialization();
    } else {
        platform::Log::Error(NO_WEAPON + GetEntity().Name(), this);
    }
}

void SimpleTurretExampleController::OnUpdate() {
    SimpleTurret* turret = simpleTurret.TryGet();
    const platform::Camera* camera = mainCamera_.TryGet();
    if (platform::Input::GetMouseButtonDown(0) && camera != nullptr && turret != nullptr) {
        const platform::Ray ray = camera->ScreenToRay(platform::Input::MousePosition());
        // The ray has no length limit, takes in all layers and is cast in 3D whatever the turret's
        // own mode is.
        const physics::SightHit hit =
            physics::CastSightRay(queries_, Mode::game3D, ray.origin, ray.direction,
                                  platform::math::INFINITY_F, platform::LayerMask::Everything());
        // A click that hits nothing keeps the previous aim point and does not wake the turret.
        if (hit.transform != nullptr) {
            if (!turret->Enabled()) turret->SetEnabled(true);
            lastClickedPoint_ = hit.point;
            turret->SetTargetPosition(hit.point);
        }
    }
    if (platform::Input::GetKeyDown(platform::KeyCode::Space)) {
        AbstractWeapon* w = weapon.TryGet();
        const CannonController* first = nullptr;
        if (turret != nullptr && !turret->cannonControllers.empty())
            first = turret->cannonControllers.front().TryGet();
        // Fired along the first cannon; without one there is no direction to fire in.
        if (w != nullptr && first != nullptr)
            w->Shoot(platform::Ref<platform::Entity>(), first->GetTransform().Forward(),
                     platform::Vector3::Zero());
    }
}

void SimpleTurretExampleController::OnGui() {
    platform::GuiLayout::Label(CLICK_LABEL);
    platform::GuiLayout::Label(SHOOT_LABEL);
}

void SimpleTurretExampleController::OnDrawGizmos() {
    // The zero vector stands for no click yet, so no marker appears before the first hit.
    if (lastClickedPoint_ == platform::Vector3::Zero()) return;
    platform::Gizmos::SetColor(platform::Color::Red());
    platform::Gizmos::DrawSphere(lastClickedPoint_, CLICK_SPHERE_RADIUS);
}

}  // namespace turret
