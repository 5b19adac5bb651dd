#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace platform {

class TypeBuilder;

// The tank vehicle kit's camera rig: of its `cameras`, exactly the one at
// `current` is enabled (from start on). ChangeCamera moves to the next camera
// that exists, wrapping at the end. Give every camera of the rig the main
// camera's tag: the main camera is the first enabled one, so it follows the rig.
class CameraRig : public Component {
  public:
    std::vector<Ref<Camera>> cameras;
    int current = 0;

    static void Describe(TypeBuilder& t);

    void ChangeCamera();
    // The enabled camera of the rig, or null.
    Camera* CurrentCamera() const;

    void OnStart() override;

  private:
    void Apply();
};

}  // namespace platform
