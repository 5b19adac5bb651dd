// The frame is built from the graphic's pixel-adjusted rectangle. Only the
// outer bottom-left corner S and the point one thickness inside it are
// snapped; the thickness t is the larger of the two snapped steps, so that a
// band is never thinner on screen than asked. The other three outer corners and
// the inner square are mirrored about the rectangle's centre, which keeps the
// frame symmetric (and moves it about the same centre when the offset changes);
// they lie on the pixel grid only when the centre does.
//
// Vertex order, one band after another, each followed by its two triangles:
//   bottom 0..3, top 4..7, left 8..11, right 12..15.
#include "layout_customizer/qx_mark_ui_frame.h"

#include <algorithm>

#include "layout_customizer/qx_layout_customizer.h"
#include "platform/core/entity.h"
#include "platform/math/color.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

void qx_MarkUIFrame::OnStart() {
    qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance();
    if (customizer == nullptr || !adjustWidth) return;
    const platform::Canvas* own = GetCanvas();
    const platform::Canvas* theirs = customizer->ParentCanvas();
    if (own == nullptr || theirs == nullptr || own == theirs) return;
    width *= theirs->ScaleFactor() / own->ScaleFactor();
    SetGeometryDirty();
}

void qx_MarkUIFrame::OnDimensionsChanged() {
    platform::UiGraphic::OnDimensionsChanged();
    SetGeometryDirty();
}

platform::Vector3 qx_MarkUIFrame::Snap(const platform::Vector3& p) const {
    const platform::Vector2 snapped = PixelAdjustPoint(platform::Vector2(p.x, p.y));
    return {snapped.x, snapped.y, 0.0f};
}

void qx_MarkUIFrame::OnRebuildGeometry(platform::MeshBuilder& builder) {
    platform::UiGraphic::OnRebuildGeometry(builder);
    builder.Clear();

    const platform::Rect rect = GetPixelAdjustedRect();
    const float W = rect.width;
    const float H = rect.height;
    const platform::UiRect* own = GetUiRect();
    const platform::Vector2 pivot = own != nullptr ? own->Pivot() : platform::Vector2(0.5f, 0.5f);
    const float o = offset;
    const float w = width;

    const float L = o - W * pivot.x;
    const float B = o - H * pivot.y;
    const float R = W - W * pivot.x - o;
    const float T = H - H * pivot.y - o;

    const platform::Vector3 S = Snap({L, B, 0.0f});
    const platform::Vector3 Q = Snap({L + w, B + w, 0.0f});
    const float t = std::max(Q.x - S.x, Q.y - S.y);

    const float cx = (L + R) / 2.0f;
    const float cy = (B + T) / 2.0f;
    const float dx = S.x - cx;
    const float dy = S.y - cy;
    const float ix = S.x + t - cx;
    const float iy = S.y + t - cy;

    const float xL = cx + dx, xR = cx - dx, yB = cy + dy, yT = cy - dy;
    const float xLi = cx + ix, xRi = cx - ix, yBi = cy + iy, yTi = cy - iy;

    const platform::ColorBytes colour(GetColor());
    const platform::Vector2 uv(0.0f, 0.0f);
    auto vertex = [&](float x, float y) { builder.AddVertex({x, y, 0.0f}, colour, uv); };

    vertex(xL, yB);
    vertex(xR, yB);
    vertex(xRi, yBi);
    vertex(xLi, yBi);
    builder.AddTriangle(0, 2, 1);
    builder.AddTriangle(0, 3, 2);

    vertex(xL, yT);
    vertex(xR, yT);
    vertex(xRi, yTi);
    vertex(xLi, yTi);
    builder.AddTriangle(4, 6, 5);
    builder.AddTriangle(4, 7, 6);

    vertex(xL, yB);
    vertex(xL, yT);
    vertex(xLi, yTi);
    vertex(xLi, yBi);
    builder.AddTriangle(8, 9, 10);
    builder.AddTriangle(8, 10, 11);

    vertex(xRi, yBi);
    vertex(xRi, yTi);
    vertex(xR, yT);
    vertex(xR, yB);
    builder.AddTriangle(12, 13, 14);
    builder.AddTriangle(12, 14, 15);
}

}  // namespace layout_customizer
