#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/light.h"

namespace platform {

class GunController;
class RigidBody;
class TypeBuilder;

// The tank vehicle kit's controller: one per tank. A tank whose engine runs,
// that the player may control and that no external controller drives, is driven
// by the input axes: "Vertical" moves it along its forward axis (`moveSpeed`
// units per second at full deflection), "Horizontal" turns it about the world's
// up axis (`turnSpeed` degrees per second). It moves by its transform; a
// RigidBody on its entity is made kinematic at start, so the physics carries
// its colliders along and never pushes the tank itself.
//
// `headlights` is a light that is on exactly while `headlightsOn` is set (the
// effects recorder records each switch). The flags are designer values and may
// be changed by anyone; the light follows a change made through the setter at
// once and any other at the tank's next per-frame step.
class TankController : public Component {
  public:
    static constexpr const char* HORIZONTAL_AXIS = "Horizontal";
    static constexpr const char* VERTICAL_AXIS = "Vertical";
    static constexpr const char* ENGINE_STARTED = "Engine started: ";

    bool canBePlayerControlled = true;
    bool externallyDriven = false;
    bool engineRunning = false;
    bool headlightsOn = false;
    float moveSpeed = 4.0f;
    float turnSpeed = 60.0f;
    Ref<Light> headlights;

    static void Describe(TypeBuilder& t);

    bool CanBePlayerControlled() const { return canBePlayerControlled; }
    bool IsExternallyDriven() const { return externallyDriven; }
    bool EngineRunning() const { return engineRunning; }
    bool HeadlightsOn() const { return headlightsOn; }

    // Sets the engine running (logged at information level with the tank's name).
    void StartEngine();
    void SetEngineRunning(bool running) { engineRunning = running; }
    void SetHeadlightsOn(bool on);

    // The gun controller on the tank's entity, or null.
    GunController* Gun() const;

    void OnStart() override;
    void OnUpdate() override;

  private:
    void ApplyHeadlights();
};

}  // namespace platform
