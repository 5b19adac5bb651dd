#include "platform/render/detail/camera_list.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace platform::detail {
namespace {

// Entities are created (and listed by the world) in increasing InstanceId, and
// an entity's components are attached in increasing InstanceId.
bool FoundBefore(const Camera* a, const Camera* b) {
    const std::uint64_t ea = a->GetEntity().InstanceId();
    const std::uint64_t eb = b->GetEntity().InstanceId();
    return ea != eb ? ea < eb : a->InstanceId() < b->InstanceId();
}

}  // namespace

void CameraList::Add(Camera& camera) {
    const auto at = std::lower_bound(cameras_.begin(), cameras_.end(), &camera, FoundBefore);
    if (at != cameras_.end() && *at == &camera) return;
    cameras_.insert(at, &camera);
}

void CameraList::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

const std::vector<Camera*>* EnabledCameras(const World& world) {
    const CameraList* list = world.FindService<CameraList>();
    return list != nullptr ? &list->Cameras() : nullptr;
}

}  // namespace platform::detail
