#pragma once

#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace platform {

class PictureCanvas;
struct PictureOptions;

// How plane coordinates map to pixels: one scale on both axes, the plane's
// second axis up the picture (pixel rows go down).
struct PictureView {
    int width = 0;
    int height = 0;
    double centerX = 0.0;  // the plane point at the picture's centre
    double centerY = 0.0;
    double scale = 1.0;  // pixels per world unit

    // Pixel coordinates (x right, y down) of a plane point.
    Vector2 ToPixel(const Vector2& plane) const;
    Vector2 ToPlane(const Vector2& pixel) const;
    // The part of the plane the picture shows.
    Rect Visible() const;
};

// The view of the options' rectangle, or of the canvas's extent with the
// options' margin (a square of 10 units around the origin when nothing is
// drawn; at least 1 unit across otherwise). Options must be valid.
PictureView FitPictureView(const PictureCanvas& canvas, const PictureOptions& options);

}  // namespace platform
