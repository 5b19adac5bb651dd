#include "turret/recoil_controller.h"

namespace turret {

void RecoilController::OnCreate() {
    myTransform_ = GetTransform();
    originalLocalPosition_ = GetTransform().LocalPosition();
    lastFramePosition_ = originalLocalPosition_;
    SetEnabled(false);
}

void RecoilController::Initialize(ITurret& _turret, float _maxDistance, float _backwardVelocity,
                                  float _forwardVelocity) {
    turret_ = _turret;
    maxDistance = _maxDistance;
    backwardVelocity = _backwardVelocity;
    forwardVelocity = _forwardVelocity;
}

void RecoilController::DoRecoilAnimation() {
    state_ = goBack;
    actualDistance_ = maxDistance;
    GetTransform().SetLocalPosition(originalLocalPosition_);
    SetEnabled(true);
    lastFramePosition_ = GetTransform().LocalPosition();
}

}  // namespace turret
