#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/render/camera.h"

namespace level {

// Two-finger zoom for the camera on its entity, only while exactly two touches
// are on the screen: the change of the fingers' distance since the last frame
// (in pixels, positive when they move together) widens the view, so spreading
// the fingers zooms in. A perspective camera's field of view stays within 0.1
// to 179.9 degrees; an orthographic camera's size stays at least 0.1.
//
// The camera is taken from its entity at start; without one it logs NO_CAMERA
// once and does nothing.
class PinchZoom : public platform::Component {
  public:
    static constexpr float MIN_FIELD_OF_VIEW = 0.1f;
    static constexpr float MAX_FIELD_OF_VIEW = 179.9f;
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 0.1f;
    static constexpr const char* NO_CAMERA = "PinchZoom needs a Camera on its entity: ";

    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("perspectiveZoomSpeed", &PinchZoom::perspectiveZoomSpeed)
            .Field("orthoZoomSpeed", &PinchZoom::orthoZoomSpeed);
    }

    void OnStart() override;
    void OnUpdate() override;

  private:
    platform::Ref<platform::Camera> camera;
};

}  // namespace level
