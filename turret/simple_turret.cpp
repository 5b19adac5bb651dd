#include "turret/simple_turret.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace turret {

void SimpleTurret::Describe(platform::TypeBuilder& t) {
    t.Field("bodyTargetingVelocity", &SimpleTurret::bodyTargetingVelocity);
    t.Field("cannonTargetingVelocity", &SimpleTurret::cannonTargetingVelocity);
    t.Field("cannonMaxVAngle", &SimpleTurret::cannonMaxVAngle);
    t.Field("cannonMinVAngle", &SimpleTurret::cannonMinVAngle);
    t.Field("cannonMaxHAngle", &SimpleTurret::cannonMaxHAngle);
    t.Field("cannonMinHAngle", &SimpleTurret::cannonMinHAngle);
    t.Field("bodyController", &SimpleTurret::bodyController);
    t.Field("cannonControllers", &SimpleTurret::cannonControllers);
    t.Field("interpolationType", &SimpleTurret::interpolationType);
    t.Field("mode", &SimpleTurret::mode);
    t.Field("cannonsNumber", &SimpleTurret::cannonsNumber);
    t.Field("cannonsExpanded", &SimpleTurret::cannonsExpanded);
}

void SimpleTurret::OnCreate() {
    if (BodyController* body = bodyController.TryGet()) {
        body->SetTurretActor(*this);
    } else {
        platform::Log::Error(NO_BODY_CONTROLLER + GetEntity().Name(), this);
    }
    for (const platform::Ref<CannonController>& cannon : cannonControllers)
        if (CannonController* c = cannon.TryGet()) c->SetTurretActor(*this);
}

platform::Vector3 SimpleTurret::GetCannonsPosition() const {
    if (cannonControllers.empty()) return GetTransform().Position();
    platform::Vector3 sum;
    for (const platform::Ref<CannonController>& cannon : cannonControllers)
        if (const CannonController* c = cannon.TryGet()) sum += c->GetTransform().Position();
    return sum / static_cast<float>(cannonControllers.size());
}

}  // namespace turret
