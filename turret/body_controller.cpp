#include "turret/body_controller.h"

namespace turret {

void BodyController::OnCreate() {
    platform::Transform& own = GetTransform();
    myTransform_ = own;
    parentTransform_ = own.Parent() != nullptr ? own.Parent() : &own;
    originalRotation_ = own.LocalRotation();
    lastFrameRotation_ = originalRotation_;
}

void BodyController::SetTurretActor(ITurret& actor) {
    turretActor_ = actor;
    if (actor.AutoDisableControllers()) SetEnabled(false);
}

}  // namespace turret
