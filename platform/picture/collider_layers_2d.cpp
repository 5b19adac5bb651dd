/*
 * Draws a world's 2D circle and box colliders onto a picture canvas, as one layer for solid ones
 * and one for triggers. Both layers' callbacks run the same routine with their own trigger flag
 * and colour. It walks the colliders, places each shape by its entity's transform, and draws a
 * fill and then the outline over it.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/picture/collider_layers.h"
#include "platform/picture/detail/picture_style.h"
#include "platform/picture/picture_canvas.h"

namespace platform {
namespace style = detail::picture_style;
namespace {

void DrawColliders2D(World& world, PictureCanvas& canvas, bool triggers, const Color& color) {
    const Color fill = color.WithAlpha(style::COLLIDER_FILL_ALPHA);
    for (const Collider2D* c : world.FindAll<Collider2D>()) {
        if (!c->IsActiveAndEnabled() || c->isTrigger != triggers) continue;
        const Transform& t = c->GetEntity().GetTransform();
        const Matrix4 m = t.LocalToWorldMatrix();
        const Vector3 offset(c->offset.x, c->offset.y, 0.0f);
        if (const auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
            // Written as a negation so that a NaN radius is skipped too.
            if (!(circle->radius > 0.0f)) continue;
            const Vector3 s = t.LossyScale();
            // A circle stays a circle under uneven scale: radius 0.5 at scale (2, -3) is drawn
            // with 0.5 * 3 = 1.5.
            const float radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            // The offset is local to the entity, so it moves, turns and scales with it.
            const Vector3 center = m.MultiplyPoint3x4(offset);
            canvas.Circle(center, radius, fill, true);
            canvas.Circle(center, radius, color, false);
        } else if (const auto* box = dynamic_cast<const BoxCollider2D*>(c)) {
            if (!(box->size.x > 0.0f) || !(box->size.y > 0.0f)) continue;
            const Vector3 size(box->size.x, box->size.y, 0.0f);
            // The size goes in without scale, because the matrix already carries the entity's
            // scale.
            canvas.Box(m, offset, size, fill, true);
            canvas.Box(m, offset, size, color, false);
        }
    }
}

}  // namespace

PictureLayer Collider2DPictureLayer() {
    return {"2D colliders", style::COLLIDER, [](World& world, PictureCanvas& canvas) {
                DrawColliders2D(world, canvas, false, style::COLLIDER);
            }};
}

PictureLayer Trigger2DPictureLayer() {
    return {"2D triggers", style::TRIGGER, [](World& world, PictureCanvas& canvas) {
                DrawColliders2D(world, canvas, true, style::TRIGGER);
            }};
}

}  // namespace platform
