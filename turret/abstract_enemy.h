#pragma once

#include "platform/core/component.h"

namespace turret {

// Anything a turret may shoot at can carry one. An entity without it is a valid
// target that is never dead.
class AbstractEnemy : public platform::Component {
  public:
    enum Hazard : int { EASY = 0, NORMAL = 1, HARD = 2 };

    virtual bool IsDead() const = 0;
    virtual float GetLife() const = 0;
    // One of the Hazard values.
    virtual int GetHazard() const = 0;
};

}  // namespace turret
