/*
 * Plays a recoil kick as two eased moves. DoRecoilAnimation starts from the rest position and
 * enables the component; OnAfterUpdate then steps back, turns round, returns and disables it
 * again. OnCreate must have recorded the rest position, and the distance and speeds must be set,
 * before a kick starts.
 */
#include "turret/recoil_controller.h"

#include <algorithm>

#include "platform/core/world.h"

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
    // The next step first restores this value, so it must be the rest position; otherwise a kick
    // that cuts another short would begin where the old one stood.
    lastFramePosition_ = GetTransform().LocalPosition();
}

void RecoilController::OnAfterUpdate() {
    platform::Transform& anchor = GetTransform();
    anchor.SetLocalPosition(lastFramePosition_);
    // A controller placed by hand without Initialize has no turret to ask for
    // the mode; it recoils as in 3D.
    const ITurret* turret = turret_.TryGet();
    const bool flat = turret != nullptr && turret->GetMode() == Mode::game2D;
    const platform::Vector3 axis =
        flat ? platform::Vector3{0.0f, -1.0f, 0.0f} : platform::Vector3{0.0f, 0.0f, -1.0f};
    const platform::Vector3 p = anchor.LocalPosition();
    const float dt = GetWorld().GetTime().DeltaTime();
    if (state_ == goBack) {
        if (actualDistance_ > interpolationCut_) {
            // Rebuilt every frame, yet the same point: with maxDistance 1 and a factor of 0.5 the
            // anchor reaches 0.5, then 0.75, with 0.5 and 0.25 left.
            const platform::Vector3 goal = p + axis * actualDistance_;
            MoveTowards(anchor, goal, backwardVelocity * dt);
        } else {
            state_ = goForward;
            // Stopping with 0.008 left of 1 makes the return 0.992 long. This step moves nothing.
            actualDistance_ = maxDistance - actualDistance_;
        }
    } else {
        if (actualDistance_ > interpolationCut_) {
            const platform::Vector3 goal = p - axis * actualDistance_;
            MoveTowards(anchor, goal, forwardVelocity * dt);
        } else {
            state_ = goBack;
            actualDistance_ = maxDistance - actualDistance_;
            SetEnabled(false);
        }
    }
    lastFramePosition_ = anchor.LocalPosition();
}

void RecoilController::MoveTowards(platform::Transform& anchor, const platform::Vector3& goal,
                                   float factor) {
    const platform::Vector3 p = anchor.LocalPosition();
    const float k = factor > 0.0f ? std::min(factor, 1.0f) : 0.0f;  // NaN: no move
    const platform::Vector3 moved = p + (goal - p) * k;
    // A refused step keeps both position and distance, so the next frame tries again from the same
    // place.
    if (!finite_.Passes(moved, *this, "recoil position")) return;
    anchor.SetLocalPosition(moved);
    actualDistance_ = platform::Vector3::Distance(moved, goal);
}

}  // namespace turret
