#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "turret/detail/finite_check.h"
#include "turret/value_ranges.h"

namespace turret {

// Moves its entity back and forth along `axis` (own space) at `displacement`
// units per second, reversing every `time` seconds of frame time. The test
// comes before the time is added: with `time` 0 it reverses every frame and
// only jitters in place, starting along -axis.
class PingPongMovement : public platform::Component {
  public:
    platform::Vector3 axis;
    float time = 0.0f;
    float displacement = 0.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("axis", &PingPongMovement::axis);
        t.Field("time", &PingPongMovement::time).Range(-ranges::SECONDS, ranges::SECONDS);
        t.Field("displacement", &PingPongMovement::displacement)
            .Range(-ranges::DISTANCE, ranges::DISTANCE);
    }

    void OnUpdate() override;

    float CurrentTime() const { return currentTime_; }

  private:
    float currentTime_ = 0.0f;
    detail::FiniteCheck finite_;
};

}  // namespace turret
