/*
 * Draws a collected UI scene with cairo and hands it back as 32-bit pixels. PaintUiScreen makes an
 * image surface, fixes the text rendering, paints the optional backdrop, then the items in list
 * order and the caption last, so later things cover earlier ones. Path, SetColor and DrawText all
 * work on the one cairo context, whose path, font and clip carry over from call to call unless
 * reset. The pixels are copied out only after the context is gone and the surface is flushed.
 */
#include "platform/picture/detail/ui_screen_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/picture/detail/picture_painter.h"
#include "platform/picture/detail/shaped_text.h"

namespace platform::detail {
namespace {

constexpr const char* FONT = "DejaVu Sans";
const Color OUTSIDE{0.08f, 0.08f, 0.09f, 1.0f};
const Color SCREEN{0.16f, 0.17f, 0.19f, 1.0f};
const Color CAPTION{0.85f, 0.85f, 0.85f, 1.0f};

// Non-finite channels become 0 rather than the nearest limit: 1.5 gives 1, but infinity gives 0,
// so a shape with an infinite alpha is not seen.
void SetColor(cairo_t* cr, const Color& c) {
    auto channel = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Replaces the context's path with the closed shape. Clearing first matters because ShowShapedText
// leaves a current point behind, and cairo_restore does not bring back an older path.
void Path(cairo_t* cr, const std::vector<UiPoint>& points) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, points[i].x, points[i].y);
        } else {
            cairo_line_to(cr, points[i].x, points[i].y);
        }
    }
    cairo_close_path(cr);
}

// True when the points can be drawn: NaN and infinity fail, and so does a coordinate 1e7 pixels or
// more from zero. One bad point makes the caller skip the whole item.
bool Finite(const std::vector<UiPoint>& points) {
    return std::all_of(points.begin(), points.end(), [](const UiPoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e7 &&
               std::fabs(p.y) < 1e7;
    });
}

// Centres one line of text in the upright box around the item's four corners and cuts off what
// sticks out.
void DrawText(cairo_t* cr, const UiScreenItem& item) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (item.text.empty() || !(item.size > 0.5) || item.points.size() != 4) return;
    const std::string text = SanitizedText(item.text);
    double x0 = item.points[0].x, x1 = x0, y0 = item.points[0].y, y1 = y0;
    for (const UiPoint& p : item.points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Save and restore keep the clip, font and colour set here from reaching the items drawn after
    // this one.
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, std::min(item.size, 512.0));
    // The font must be set on the context by now, since MeasureShapedText reads family, weight and
    // size back from it.
    const ShapedTextSize size = MeasureShapedText(cr, text);
    const double x = (x0 + x1) / 2.0 - size.width / 2.0;
    // Cairo wants the baseline, not the middle. With a box from 20 to 50, an ascent of 15 and a
    // descent of 5, y is 35 + 5 = 40, so the text spans 25 to 45, centred on 35.
    const double y = (y0 + y1) / 2.0 + (size.ascent - size.descent) / 2.0;
    cairo_move_to(cr, x, y);
    SetColor(cr, item.color);
    ShowShapedText(cr, text);
    cairo_restore(cr);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

bool PaintUiScreen(const UiScreenScene& scene, std::vector<std::uint32_t>& argb,
                   std::string& error) {
    ReleaseFontCachesAtExit();
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height));
    // Cairo reports a failed creation through the status of the object it returns, never by a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("Cannot make a picture surface: ") +
                cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    {
        std::unique_ptr<cairo_t, ContextDeleter> owner(cairo_create(surface.get()));
        cairo_t* cr = owner.get();
        cairo_font_options_t* fonts = cairo_font_options_create();
        // Fixed text rendering, so that the same UI gives the same bytes.
        cairo_font_options_set_antialias(fonts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(fonts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fonts, CAIRO_HINT_METRICS_OFF);
        // The shaped-text calls copy these options from the context into their Pango layout, so
        // they must be set before any text is drawn.
        cairo_set_font_options(cr, fonts);
        cairo_font_options_destroy(fonts);

        // A new image surface is fully transparent, so without the backdrop the pixels no shape
        // touches stay 0.
        if (scene.backdrop) {
            SetColor(cr, OUTSIDE);
            cairo_paint(cr);
            SetColor(cr, SCREEN);
            cairo_rectangle(cr, scene.screenMin.x, scene.screenMin.y,
                            scene.screenMax.x - scene.screenMin.x,
                            scene.screenMax.y - scene.screenMin.y);
            cairo_fill(cr);
        }

        for (const UiScreenItem& item : scene.items) {
            if (!Finite(item.points)) continue;
            switch (item.kind) {
                case UiScreenItem::Kind::Triangle:
                    // Without antialiasing the two triangles of a quad meet
                    // without a seam, and a pixel test reads exact colours.
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                    Path(cr, item.points);
                    SetColor(cr, item.color);
                    cairo_fill(cr);
                    // Turned back on so that the outlines and pointers that follow keep smooth
                    // edges.
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                    break;
                case UiScreenItem::Kind::Outline:
                    Path(cr, item.points);
                    SetColor(cr, item.color);
                    cairo_set_line_width(cr, 1.0);
                    cairo_stroke(cr);
                    break;
                case UiScreenItem::Kind::Text:
                    DrawText(cr, item);
                    break;
                case UiScreenItem::Kind::Pointer: {
                    const UiPoint& p = item.points[0];
                    // Without a fresh path, cairo_arc would join the current point left by an
                    // earlier text to the circle with a line.
                    cairo_new_path(cr);
                    cairo_arc(cr, p.x, p.y, item.size, 0.0, 2.0 * M_PI);
                    SetColor(cr, item.color);
                    if (item.filled) {
                        // The path is kept so that the same circle can be stroked in black as a
                        // rim. An unfilled pointer is only a ring in the item's own colour.
                        cairo_fill_preserve(cr);
                        SetColor(cr, Color::Black());
                    }
                    cairo_set_line_width(cr, 2.0);
                    cairo_stroke(cr);
                    break;
                }
            }
        }
        if (!scene.caption.empty()) {
            cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 12.0);
            // The baseline sits 6 pixels above the bottom edge: a picture 720 high has it at 714.
            cairo_move_to(cr, 6.0, scene.height - 6.0);
            SetColor(cr, CAPTION);
            ShowShapedText(cr, SanitizedText(scene.caption));
        }
        // A cairo context keeps its first error and ignores later drawing, so one check at the end
        // covers the calls above. The caller's pixels are still untouched here.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            error = std::string("Drawing the UI picture failed: ") +
                    cairo_status_to_string(cairo_status(cr));
            return false;
        }
    }
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    argb.resize(static_cast<std::size_t>(scene.width) * static_cast<std::size_t>(scene.height));
    // Copied row by row because cairo chooses the stride. Colours stay premultiplied by alpha, as
    // ARGB32 stores them, which shows only where the picture is not opaque.
    for (int y = 0; y < scene.height; ++y)
        std::memcpy(
            argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(scene.width),
            data + std::ptrdiff_t{y} * stride, static_cast<std::size_t>(scene.width) * 4);
    return true;
}

}  // namespace platform::detail
