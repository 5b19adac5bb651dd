#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "turret/detail/finite_check.h"
#include "turret/i_turret.h"
#include "turret/value_ranges.h"

namespace turret {

// Kicks a cannon's recoil anchor backwards when the cannon fires and brings it
// back. Added by the turret to each recoiling cannon's anchor.
//
// Each move eases out towards a fixed point: every step covers the fraction
// velocity x frame time (clamped to [0, 1]) of what is left. The anchor moves
// along its parent's backward axis in 3D and its down axis in 2D, and the
// return covers the distance actually travelled, so it ends at rest. A step
// first puts back the position the previous step left.
class RecoilController : public platform::Component {
  public:
    enum RecoilStates : std::uint8_t { goBack = 0, goForward = 1 };

    float maxDistance = 0.0f;
    float backwardVelocity = 0.0f;
    float forwardVelocity = 0.0f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("maxDistance", &RecoilController::maxDistance)
            .Range(-ranges::DISTANCE, ranges::DISTANCE);
        t.Field("backwardVelocity", &RecoilController::backwardVelocity)
            .Range(-ranges::SPEED, ranges::SPEED);
        t.Field("forwardVelocity", &RecoilController::forwardVelocity)
            .Range(-ranges::SPEED, ranges::SPEED);
    }

    void OnCreate() override;
    void OnAfterUpdate() override;

    void Initialize(ITurret& _turret, float _maxDistance, float _backwardVelocity,
                    float _forwardVelocity);
    // Starts one kick from rest (a kick under way is cut short).
    virtual void DoRecoilAnimation();

    RecoilStates State() const { return state_; }
    float ActualDistance() const { return actualDistance_; }
    const platform::Vector3& OriginalLocalPosition() const { return originalLocalPosition_; }
    const platform::Ref<ITurret>& Turret() const { return turret_; }

  protected:
    // Moves the anchor by the fraction `factor` (clamped) of the way to `goal`
    // and keeps the distance still to go.
    void MoveTowards(platform::Transform& anchor, const platform::Vector3& goal, float factor);

    float actualDistance_ = 0.0f;
    float interpolationCut_ = 0.01f;
    platform::Ref<platform::Transform> myTransform_;
    platform::Vector3 originalLocalPosition_;
    RecoilStates state_ = goBack;
    platform::Vector3 lastFramePosition_;
    platform::Ref<ITurret> turret_;

  private:
    detail::FiniteCheck finite_;
};

}  // namespace turret
