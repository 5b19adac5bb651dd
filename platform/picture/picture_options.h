#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/rect.h"

namespace platform {

// The world plane a picture looks at. TopDownXZ looks down the y axis on a 3D
// scene: x to the right, z up the picture. PlaneXY shows a 2D scene: x to the
// right, y up. Heights (y for TopDownXZ, z for PlaneXY) are dropped.
enum class PicturePlane : std::uint8_t { TopDownXZ, PlaneXY };

std::string_view PicturePlaneName(PicturePlane plane);

// What RenderPicture draws and how.
struct PictureOptions {
    static constexpr int MAX_SIZE = 8192;

    // Picture size in pixels, 1 to MAX_SIZE each.
    int width = 1280;
    int height = 720;
    PicturePlane plane = PicturePlane::TopDownXZ;
    // The part of the plane to show, in plane coordinates (x and z, or x and y;
    // the minimum corner and a positive size). It is shown whole, centred, at one
    // scale on both axes. Without it the picture fits everything drawn.
    std::optional<Rect> worldRect;
    // When fitting: the space left around what is drawn, as a fraction of the
    // larger side of its extent (at least 0).
    float margin = 0.08f;

    // Runs the gizmo pass (GizmoRecorder::DrawPass) before drawing, since nothing
    // runs it in the game's frames. Off: the recorder's current list is drawn.
    bool runGizmoPass = true;
    bool drawGrid = true;
    bool drawEntities = true;
    // Entity names next to their dots where they do not overlap other labels.
    bool drawNames = true;
    // Entities that are UI rectangles too (their places are screen pixels);
    // off where the UI screen view shows them instead.
    bool drawUiEntities = true;
    bool drawGizmos = true;
    bool drawDebugLines = true;
    bool drawGui = true;
    bool drawLegend = true;
    // Frame number and time in a corner.
    bool drawCaption = true;
};

}  // namespace platform
