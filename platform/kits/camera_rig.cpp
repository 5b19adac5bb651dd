/*
 * Keeps one camera of a list enabled: ChangeCamera picks the index, and Apply turns it into
 * enabled flags.
 */
#include "platform/kits/camera_rig.h"

#include "platform/core/reflection.h"

namespace platform {

void CameraRig::Describe(TypeBuilder& t) {
    t.Field("cameras", &CameraRig::cameras)
        .Field("current", &CameraRig::current)
        .Operation("ChangeCamera", &CameraRig::ChangeCamera);
}

Camera* CameraRig::CurrentCamera() const {
    if (current < 0 || static_cast<std::size_t>(current) >= cameras.size()) return nullptr;
    return cameras[static_cast<std::size_t>(current)].TryGet();
}

void CameraRig::OnStart() {
    Apply();
}

void CameraRig::ChangeCamera() {
    const int count = static_cast<int>(cameras.size());
    for (int step = 1; step <= count; ++step) {
        // A negative current counts as -1, so the search begins at index 0. With three cameras and
        // current 2, step 1 tries (2 + 1) % 3 = 0, and step 3 comes back to 2, so empty entries
        // are passed over.
        const int next = ((current < 0 ? -1 : current) + step) % count;
        if (cameras[static_cast<std::size_t>(next)]) {
            current = next;
            break;
        }
    }
    Apply();
}

void CameraRig::Apply() {
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (Camera* camera = cameras[i].TryGet())
            camera->SetEnabled(static_cast<int>(i) == current);
}

}  // namespace platform
