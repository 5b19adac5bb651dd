/*
 * Draws a world's sphere and box colliders onto a picture canvas, with solid ones and triggers in
 * separate layers. Each layer's callback passes its trigger flag and colour to one shared routine,
 * which filters the colliders, works out each shape in world terms from the entity's transform,
 * and draws a fill followed by an outline.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/picture/collider_layers.h"
#include "platform/picture/detail/picture_style.h"
#include "platform/picture/picture_canvas.h"

namespace platform {
namespace style = detail::picture_style;
namespace {

void DrawColliders(World& world, PictureCanvas& canvas, bool triggers, const Color& color) {
    const Color fill = color.WithAlpha(style::COLLIDER_FILL_ALPHA);
    for (const Collider* c : world.FindAll<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->isTrigger != triggers) continue;
        const Matrix4 m = c->GetEntity().GetTransform().LocalToWorldMatrix();
        if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            // The negated test also leaves out a NaN radius.
            if (!(sphere->radius > 0.0f)) continue;
            const Vector3 s = c->GetEntity().GetTransform().LossyScale();
            // The largest scale wins so that the sphere stays round: radius 0.5 at scale (1, -4,
            // 2) gives 0.5 * 4 = 2.
            const float radius =
                sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            const Vector3 center = m.MultiplyPoint3x4(c->center);
            canvas.Circle(center, radius, fill, true);
            canvas.Circle(center, radius, color, false);
        } else if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            const Vector3& size = box->size;
            // One side that is zero, negative or NaN drops the whole box.
            if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(size.z > 0.0f)) continue;
            // Centre and size are in local units; the matrix brings in position, rotation and
            // scale.
            canvas.Box(m, c->center, size, fill, true);
            canvas.Box(m, c->center, size, color, false);
        }
    }
}

}  // namespace

PictureLayer ColliderPictureLayer() {
    return {"colliders", style::COLLIDER, [](World& world, PictureCanvas& canvas) {
                DrawColliders(world, canvas, false, style::COLLIDER);
            }};
}

PictureLayer TriggerPictureLayer() {
    return {"triggers", style::TRIGGER, [](World& world, PictureCanvas& canvas) {
                DrawColliders(world, canvas, true, style::TRIGGER);
            }};
}

}  // namespace platform
