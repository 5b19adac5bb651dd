/*
 * Maps between plane coordinates and pixels with a centre and one scale for both axes.
 * FitPictureView picks the area to show, from the given rectangle, the canvas extent or a default
 * square, and Centred turns it into a view. The arithmetic is in double and narrows to float at
 * the end.
 */
#include "platform/picture/picture_view.h"

#include <algorithm>

#include "platform/picture/picture_canvas.h"
#include "platform/picture/picture_options.h"

namespace platform {
namespace {

// Side of the square around the origin shown when nothing was drawn.
constexpr double EMPTY_EXTENT = 10.0;
constexpr double MIN_EXTENT = 1.0;

// The smaller ratio wins, so the whole area fits: 20 by 20 units in 1280 by 720 pixels gives
// min(64, 36) = 36 pixels per unit. Both sides must be positive.
PictureView Centred(int width, int height, double minX, double minY, double maxX, double maxY) {
    PictureView view;
    view.width = width;
    view.height = height;
    view.centerX = (minX + maxX) * 0.5;
    view.centerY = (minY + maxY) * 0.5;
    view.scale = std::min(width / (maxX - minX), height / (maxY - minY));
    return view;
}

}  // namespace

// Pixel y grows downwards and plane y upwards, hence the minus; ToPlane undoes the same steps.
Vector2 PictureView::ToPixel(const Vector2& plane) const {
    return {static_cast<float>(width * 0.5 + (double{plane.x} - centerX) * scale),
            static_cast<float>(height * 0.5 - (double{plane.y} - centerY) * scale)};
}

Vector2 PictureView::ToPlane(const Vector2& pixel) const {
    return {static_cast<float>(centerX + (double{pixel.x} - width * 0.5) / scale),
            static_cast<float>(centerY - (double{pixel.y} - height * 0.5) / scale)};
}

// Usually larger than the area asked for along one axis: at 36 pixels per unit, 1280 pixels show
// about 35.6 units.
Rect PictureView::Visible() const {
    const double halfW = width * 0.5 / scale;
    const double halfH = height * 0.5 / scale;
    return Rect(static_cast<float>(centerX - halfW), static_cast<float>(centerY - halfH),
                static_cast<float>(2.0 * halfW), static_cast<float>(2.0 * halfH));
}

PictureView FitPictureView(const PictureCanvas& canvas, const PictureOptions& options) {
    // An explicit rectangle is used as it is, without the margin.
    if (options.worldRect) {
        const Rect& r = *options.worldRect;
        const double x = r.x, y = r.y, w = r.width, h = r.height;
        return Centred(options.width, options.height, x, y, x + w, y + h);
    }
    Vector2 min;
    Vector2 max;
    if (!canvas.Extent(min, max)) {
        const double h = EMPTY_EXTENT * 0.5;
        return Centred(options.width, options.height, -h, -h, h, h);
    }
    double minX = min.x, minY = min.y, maxX = max.x, maxY = max.y;
    // A row 10 wide and 0 high with margin 0.08 gets a pad of 0.8 on each side, so half sizes of
    // 5.8 and 1.3. The minimum also keeps a single point from giving a zero side to divide by.
    const double span = std::max({maxX - minX, maxY - minY, MIN_EXTENT});
    const double pad = span * double{options.margin};
    // A thin extent (a row of entities) still gets room across it.
    const double cx = (minX + maxX) * 0.5;
    const double cy = (minY + maxY) * 0.5;
    const double halfX = std::max((maxX - minX) * 0.5, MIN_EXTENT * 0.5) + pad;
    const double halfY = std::max((maxY - minY) * 0.5, MIN_EXTENT * 0.5) + pad;
    return Centred(options.width, options.height, cx - halfX, cy - halfY, cx + halfX, cy + halfY);
}

}  // namespace platform
