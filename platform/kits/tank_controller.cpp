/*
 * Drives a tank from the input axes and keeps its headlight matched to a flag. An update reaches
 * the driving code only when the engine runs, the player may control the tank and nothing external
 * drives it.
 */
#include "platform/kits/tank_controller.h"

#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/kits/gun_controller.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void TankController::Describe(TypeBuilder& t) {
    t.Field("canBePlayerControlled", &TankController::canBePlayerControlled)
        .Field("externallyDriven", &TankController::externallyDriven)
        .Field("engineRunning", &TankController::engineRunning)
        .Field("headlightsOn", &TankController::headlightsOn)
        .Field("moveSpeed", &TankController::moveSpeed)
        .Field("turnSpeed", &TankController::turnSpeed)
        .Field("headlights", &TankController::headlights)
        .Operation("StartEngine", &TankController::StartEngine);
}

void TankController::StartEngine() {
    engineRunning = true;
    Log::Info(ENGINE_STARTED + GetEntity().Name(), this);
}

void TankController::SetHeadlightsOn(bool on) {
    headlightsOn = on;
    ApplyHeadlights();
}

GunController* TankController::Gun() const {
    return GetComponent<GunController>();
}

void TankController::ApplyHeadlights() {
    Light* light = headlights.TryGet();
    // Switching only on a difference keeps the per-frame call from setting an unchanged light
    // again.
    if (light != nullptr && light->Enabled() != headlightsOn) light->SetEnabled(headlightsOn);
}

void TankController::OnStart() {
    if (RigidBody* body = GetComponent<RigidBody>()) body->SetIsKinematic(true);
    ApplyHeadlights();
}

void TankController::OnUpdate() {
    // Comes before the driving test, so the light follows its flag on a parked or externally
    // driven tank too.
    ApplyHeadlights();
    if (!engineRunning || !canBePlayerControlled || externallyDriven) return;
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    // Scaled by the frame time: full deflection at 60 degrees per second over a 0.02 s frame turns
    // the tank 1.2 degrees.
    const float turn = Input::GetAxis(HORIZONTAL_AXIS) * turnSpeed * deltaTime;
    const float move = Input::GetAxis(VERTICAL_AXIS) * moveSpeed * deltaTime;
    Transform& transform = GetTransform();
    // Turning first makes a move in the same frame follow the new heading.
    if (turn != 0.0f) transform.Rotate({0.0f, turn, 0.0f}, Space::World);
    if (move != 0.0f) transform.Translate({0.0f, 0.0f, move}, Space::Self);
}

}  // namespace platform
