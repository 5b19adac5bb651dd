/*
 * Exposes the light turret's settings to reflection, hands the turret to its controllers at
 * creation, and averages the cannons' positions on request. After OnCreate control runs the other
 * way: the body and cannon controllers hold this turret and can read its aim point, limits and
 * speeds through ITurret.
 */
#include "turret/simple_turret.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "turret/value_ranges.h"

namespace turret {

// The ranges are symmetric about zero, so negative turn rates and angles lie within them.
void SimpleTurret::Describe(platform::TypeBuilder& t) {
    t.Field("bodyTargetingVelocity", &SimpleTurret::bodyTargetingVelocity)
        .Range(-ranges::TURN_RATE, ranges::TURN_RATE);
    t.Field("cannonTargetingVelocity", &SimpleTurret::cannonTargetingVelocity)
        .Range(-ranges::TURN_RATE, ranges::TURN_RATE);
    t.Field("cannonMaxVAngle", &SimpleTurret::cannonMaxVAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMinVAngle", &SimpleTurret::cannonMinVAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMaxHAngle", &SimpleTurret::cannonMaxHAngle).Range(-ranges::ANGLE, ranges::ANGLE);
    t.Field("cannonMinHAngle", &SimpleTurret::cannonMinHAngle).Range(-ranges::ANGLE, ranges::ANGLE);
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
        // A missing body is logged, but the cannons below are still connected.
        platform::Log::Error(NO_BODY_CONTROLLER + GetEntity().Name(), this);
    }
    for (const platform::Ref<CannonController>& cannon : cannonControllers)
        if (CannonController* c = cannon.TryGet()) c->SetTurretActor(*this);
}

platform::Vector3 SimpleTurret::GetCannonsPosition() const {
    // This return also keeps the division below from dividing by zero slots.
    if (cannonControllers.empty()) return GetTransform().Position();
    platform::Vector3 sum;
    for (const platform::Ref<CannonController>& cannon : cannonControllers)
        if (const CannonController* c = cannon.TryGet()) sum += c->GetTransform().Position();
    // With three slots, one of them empty, and cannons at x = 3 and x = 6, the result is x = 9 / 3
    // = 3.
    return sum / static_cast<float>(cannonControllers.size());
}

}  // namespace turret
