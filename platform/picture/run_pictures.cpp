/*
 * Called once per frame, TakeRunPicture sets up trails at frame 0, settles the plane and the
 * framing, and renders only when the frame is on the series or is the last. The fitted rectangle
 * lives in a world service, so later calls on the same world reuse it.
 */
#include "platform/picture/run_pictures.h"

#include <cmath>
#include <optional>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_trails.h"
#include "platform/picture/picture_view.h"
#include "platform/render/camera.h"

namespace platform {
namespace {

template <class T>
bool AnyEnabled(const World& world) {
    for (const T* c : world.FindAll<T>())
        if (c->IsActiveAndEnabled()) return true;
    return false;
}

// The run's framing, fitted once.
class RunPictureFraming final : public WorldSystem {
  public:
    explicit RunPictureFraming(World& /*world*/) {}
    // Empty until a fit has been made with valid options; a set value is not fitted again.
    std::optional<Rect> rect;
};

}  // namespace

PicturePlane ChoosePicturePlane(const World& world) {
    // 3D colliders are asked first, so a scene with both kinds is shown top-down.
    if (AnyEnabled<Collider>(world)) return PicturePlane::TopDownXZ;
    if (AnyEnabled<Collider2D>(world)) return PicturePlane::PlaneXY;
    if (const Camera* camera = Camera::Main(world)) {
        const Vector3 forward = camera->GetEntity().GetTransform().Forward();
        // The limit accepts a camera tilted up to about 25 degrees from the z axis, looking either
        // way along it.
        if (camera->orthographic && std::fabs(forward.z) > 0.9f) return PicturePlane::PlaneXY;
    }
    return PicturePlane::TopDownXZ;
}

bool TakeRunPicture(World& world, const std::string& path, std::int64_t every, std::int64_t frame,
                    bool last, std::string& error, const RunPictureSettings& settings) {
    if (frame == 0) {
        PictureTrails& trails = world.GetService<PictureTrails>();
        for (const std::string& prefix : settings.trailPrefixes)
            trails.FollowNamePrefix(prefix);
    }
    PictureOptions options = settings.options;
    if (settings.choosePlane) options.plane = ChoosePicturePlane(world);
    // Comes before the due check, so the framing is fitted at the first call rather than at the
    // first picture.
    if (settings.fixedFraming && !options.worldRect) {
        RunPictureFraming& framing = world.GetService<RunPictureFraming>();
        if (!framing.rect && CheckPictureOptions(options).empty()) {
            const PictureContent content = CollectPictureContent(world, options);
            framing.rect = FitPictureView(content.world, options).Visible();
        }
        options.worldRect = framing.rect;
    }
    // With every at 50, frames 50, 100 and so on are due; testing every first keeps the remainder
    // from dividing by zero.
    const bool due = every > 0 && frame > 0 && frame % every == 0;
    if (!due && !last) return true;
    const bool ui = settings.uiScreen && HasUiScreen(world);
    auto take = [&](const std::string& file) {
        PictureResult result = RenderPicture(world, options, file);
        // The UI picture is tried only after the world picture succeeded, and its failure fails
        // the call too.
        if (result && ui) result = RenderUiScreen(world, settings.uiOptions, UiScreenPath(file));
        if (!result) error = result.error;
        return static_cast<bool>(result);
    };
    // The last picture also has its frame's file when it falls on the series.
    if (due && !take(PictureFramePath(path, static_cast<std::uint64_t>(frame)))) return false;
    if (last && !take(path)) return false;
    return true;
}

}  // namespace platform
