#pragma once

#include "platform/core/reflection.h"
#include "platform/math/vector3.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/ui_graphic.h"

namespace layout_customizer {

// A hollow rectangular frame drawn inside the graphic's rectangle: four
// trapezoidal bands with mitred corners (16 vertices, 8 triangles). The outer
// bottom-left corner and the thickness are snapped to the canvas's pixel grid;
// the right and top edges mirror the left and bottom about the unsnapped
// centre. At start the thickness is rescaled once for a canvas whose scale
// factor differs from the customizer's, so that every frame is as thick on
// screen.
class qx_MarkUIFrame : public platform::UiGraphic {
  public:
    float width = 3.0f;   // band thickness, local units
    float offset = 0.0f;  // inset of the outer edge (negative: outside)
    bool adjustWidth = true;

    void OnStart() override;
    void OnDimensionsChanged() override;
    void OnRebuildGeometry(platform::MeshBuilder& builder) override;

    // The point adjusted to the pixel grid of this graphic's canvas; z is 0.
    platform::Vector3 Snap(const platform::Vector3& p) const;

    static void Describe(platform::TypeBuilder& t) {
        platform::UiGraphic::Describe(t);
        t.Field("width", &qx_MarkUIFrame::width)
            .Field("offset", &qx_MarkUIFrame::offset)
            .Field("adjustWidth", &qx_MarkUIFrame::adjustWidth);
    }
};

}  // namespace layout_customizer
