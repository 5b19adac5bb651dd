#pragma once
// The main camera, looked up on first use and again once the cached one no
// longer qualifies (destroyed, switched off, deactivated or re-tagged). Many
// bullets a frame ask for it at their creation; the runtime's own lookup walks
// every object.

#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace turret::detail {

struct MainCameraCache {
    explicit MainCameraCache(platform::World&) {}
    platform::Ref<platform::Camera> camera;
};

inline platform::Camera* MainCamera(platform::World& world) {
    MainCameraCache& cache = world.GetService<MainCameraCache>();
    platform::Camera* camera = cache.camera.TryGet();
    if (camera != nullptr && camera->IsActiveAndEnabled() &&
        camera->GetEntity().CompareTag(platform::Camera::MAIN_CAMERA_TAG))
        return camera;
    camera = platform::Camera::Main(world);
    cache.camera = camera;
    return camera;
}

}  // namespace turret::detail
