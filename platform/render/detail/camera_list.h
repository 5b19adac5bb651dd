#pragma once
// The world's enabled cameras, kept by the cameras' enable and disable hooks so
// that per-frame code (visibility tests, the main camera) never walks every
// object to find them.

#include <vector>

namespace platform {
class Camera;
class World;
}  // namespace platform

namespace platform::detail {

// Cameras that are active and enabled, in the order in which a search of the
// world finds them (entities in creation order, then components in the order
// of attachment): a world search and this list give the same first match.
class CameraList {
  public:
    explicit CameraList(World& /*world*/) {}

    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }

  private:
    std::vector<Camera*> cameras_;
};

// The list of `world`, or null while no camera was ever enabled there.
const std::vector<Camera*>* EnabledCameras(const World& world);

}  // namespace platform::detail
