/*
 * Turns the frame's finger movement into a camera change. OnStart caches the camera; OnUpdate
 * rebuilds the previous finger positions from the touches themselves, so no gesture state is
 * carried between frames.
 */
#include "level/pinch_zoom.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/functions.h"

namespace level {

void PinchZoom::OnStart() {
    camera = GetComponent<platform::Camera>();
    if (!camera) platform::Log::Error(NO_CAMERA + GetEntity().Name(), this);
}

void PinchZoom::OnUpdate() {
    if (platform::Input::TouchCount() != 2) return;
    platform::Camera* view = camera.TryGet();
    if (view == nullptr) return;
    const platform::Touch zero = platform::Input::GetTouch(0);
    const platform::Touch one = platform::Input::GetTouch(1);
    const platform::Vector2 zeroBefore = zero.position - zero.deltaPosition;
    const platform::Vector2 oneBefore = one.position - one.deltaPosition;
    // Fingers that were 180 pixels apart and are now 200 apart give -20; at speed 0.5 a field of
    // view of 60 becomes 50. This is already a per-frame amount, so it is not scaled by frame
    // time.
    const float difference = platform::Vector2::Distance(zeroBefore, oneBefore) -
                             platform::Vector2::Distance(zero.position, one.position);
    if (view->orthographic) {
        view->orthographicSize =
            std::max(view->orthographicSize + difference * orthoZoomSpeed, MIN_ORTHOGRAPHIC_SIZE);
    } else {
        view->fieldOfView =
            platform::math::Clamp(view->fieldOfView + difference * perspectiveZoomSpeed,
                                  MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    }
}

}  // namespace level
