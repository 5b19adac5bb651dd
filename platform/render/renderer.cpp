/*
 * Computes a renderer's world box from its transform and tests it against the enabled cameras to
 * decide visibility. The box is worked out anew on each call, so transform and bounds changes show
 * at once. Enabling and disabling only report to the EffectsRecorder.
 */
#include "platform/render/renderer.h"

#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/detail/camera_list.h"
#include "platform/render/effects_recorder.h"

namespace platform {

void Renderer::Describe(TypeBuilder& t) {
    t.Field("boundsCenter", &Renderer::boundsCenter).Field("boundsSize", &Renderer::boundsSize);
}

Bounds Renderer::WorldBounds() const {
    const Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    const Bounds local = LocalBounds();
    const Vector3 lo = local.Min();
    const Vector3 hi = local.Max();
    // Starts as a zero-size box on corner 0, so that no point outside the shape, such as the
    // origin, gets in.
    Bounds out{toWorld.MultiplyPoint3x4(lo), Vector3::Zero()};
    // Each bit of the number picks one axis: corner 5 (binary 101) is hi.x, lo.y, hi.z. Under
    // rotation any corner may be outermost, so lo and hi alone would not do.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z};
        out.Encapsulate(toWorld.MultiplyPoint3x4(p));
    }
    return out;
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Bounds box = WorldBounds();
    const std::vector<Camera*>* cameras = detail::EnabledCameras(GetWorld());
    if (cameras == nullptr) return false;
    for (const Camera* camera : *cameras)
        if (camera->Sees(box)) return true;
    return false;
}

void Renderer::OnEnable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::RendererShown, this);
}

void Renderer::OnDisable() {
    GetWorld().GetService<EffectsRecorder>().Record(EffectKind::RendererHidden, this);
}

}  // namespace platform
