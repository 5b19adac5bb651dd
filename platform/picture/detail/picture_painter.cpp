// Rasterising a picture with cairo.
//
// The content arrives in plane coordinates (world units) and GUI pixels; the
// view maps the plane to pixels. Geometry far outside the picture is clipped
// to a guard band around it before cairo sees it: cairo keeps coordinates in
// 24.8 fixed point, so a point millions of pixels away (a far entity under a
// small explicit rectangle) would wrap. Labels are placed in order, each only
// where it overlaps no label, legend or caption placed before it, so the first
// come (layers' labels, then root entities) keep their room.
//
// Drawing order, back to front: ground, grid, world shapes in content order,
// labels, GUI overlay, legend, caption.

#include "platform/picture/detail/picture_painter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>

#include "platform/picture/detail/picture_style.h"
#include "platform/picture/detail/png_encoder.h"
#include "platform/picture/detail/shaped_text.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_options.h"
#include "platform/picture/picture_view.h"
#include "platform/render/texture2d.h"

namespace platform::detail {
namespace style = picture_style;
namespace {

// Pixels by which the clipping band reaches past each picture edge, so that the cut ends of lines
// stay out of sight.
constexpr double GUARD = 64.0;
constexpr double LABEL_GAP = 3.0;
// Circles are not cut at the band as segments are, so one with a larger pixel radius is dropped
// whole.
constexpr double MAX_CIRCLE_PIXELS = 1.0e6;
// A cap for each axis: if the view's numbers never let a line pass the far edge (NaN, say), the
// loop still ends.
constexpr int MAX_GRID_LINES = 2000;
constexpr const char* FONT = "DejaVu Sans";

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A pixel rectangle with y growing downwards. The comparisons are strict, so boxes that merely
// touch along an edge do not overlap.
struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

void SetColor(cairo_t* cr, const Color& c) {
    // NaN would pass through std::clamp unchanged, so it is tested for first and becomes 0.
    auto channel = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

void SetFont(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

struct TextSize {
    double width = 0.0;
    double ascent = 0.0;   // above the baseline
    double descent = 0.0;  // below it
    double bearing = 0.0;
};

// Measures with the font currently set on the context; each caller has to set the font it will
// draw with beforehand.
TextSize Measure(cairo_t* cr, const std::string& text) {
    const ShapedTextSize size = MeasureShapedText(cr, text);
    return {size.width, size.ascent, size.descent, 0.0};
}

// Text with a dark rim, legible over any colour.
void OutlinedText(cairo_t* cr, double x, double y, const std::string& text, const Color& color) {
    cairo_move_to(cr, x, y);
    ShapedTextPath(cr, text);
    // The rim fades with the text: at a text alpha of 0.5 its own is 0.425.
    SetColor(cr, style::BACKGROUND.WithAlpha(0.85f * std::clamp(color.a, 0.0f, 1.0f)));
    cairo_set_line_width(cr, 3.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the letters' edges and the path is kept, so the fill then covers
    // its inner half; about 1.5 of the 3 pixels remain as the rim.
    cairo_stroke_preserve(cr);
    SetColor(cr, color);
    cairo_fill(cr);
}

// Liang-Barsky against the guard band; false when nothing of the segment is inside.
bool ClipSegment(Point& a, Point& b, const Box& band) {
    // Points on the segment are a + t * (b - a), and t0 to t1 is the part still inside. Side i
    // keeps the points where p[i] * t <= q[i], in the order left, right, top, bottom.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - band.x0, band.x1 - a.x, a.y - band.y0, band.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside or not limited by
        // it, and dividing by p must be avoided.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p enters across this side and raises t0; a positive one leaves and lowers t1.
        // With a band from 0 to 10 and x going from -5 to 15, the left side gives -5 / -20 = 0.25
        // and the right side 15 / 20 = 0.75, which cuts x to 0 and 10.
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Both new ends are worked out from the old start, so it is copied before a is overwritten.
    const Point start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

// Sutherland-Hodgman against the guard band.
std::vector<Point> ClipPolygon(std::vector<Point> poly, const Box& band) {
    // Cuts the polygon at one side. It walks the edges from prev to cur, keeps the inside points
    // and adds a crossing wherever an edge changes sides. The result replaces poly, so each of the
    // four calls below works on what the one before it left.
    auto clipEdge = [&poly](auto inside, auto cross) {
        std::vector<Point> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point& cur = poly[i];
            // The first point's predecessor is the last point, which closes the ring. An empty
            // polygon does not enter the loop, so there is no modulo by zero.
            const Point& prev = poly[(i + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cross(prev, cur));
            }
        }
        poly = std::move(out);
    };
    auto atX = [](double x) {
        return [x](const Point& p, const Point& q) {
            // The crossing is asked for only when p and q lie on different sides of x, so their x
            // values differ and the divisor is not zero.
            const double t = (x - p.x) / (q.x - p.x);
            return Point{x, p.y + t * (q.y - p.y)};
        };
    };
    auto atY = [](double y) {
        return [y](const Point& p, const Point& q) {
            const double t = (y - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), y};
        };
    };
    clipEdge([&](const Point& p) { return p.x >= band.x0; }, atX(band.x0));
    clipEdge([&](const Point& p) { return p.x <= band.x1; }, atX(band.x1));
    clipEdge([&](const Point& p) { return p.y >= band.y0; }, atY(band.y0));
    clipEdge([&](const Point& p) { return p.y <= band.y1; }, atY(band.y1));
    return poly;
}

std::string FormatNumber(double value, double step) {
    // Rounding residue at the axis is shown as a plain 0, and a negative zero loses its sign.
    if (std::fabs(value) < step * 1e-6) value = 0.0;
    char buffer[64];
    // Very large numbers switch to the short form instead of a long row of digits.
    if (std::fabs(value) >= 1e7 || step >= 1e7) {
        std::snprintf(buffer, sizeof buffer, "%g", value);
    } else {
        // Gives just the decimals the step needs: 0.05 has -log10 of about 1.3 and gets 2. The
        // small subtraction keeps rounding noise on an exact power, such as 0.1, from adding a
        // decimal.
        const int decimals =
            step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 9), value);
    }
    return buffer;
}

// Splits before cleaning, because SanitizedText would turn each newline into a space. Empty text
// gives one empty line, and a trailing newline gives an empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line end is npos; substr cuts the oversized count down to what is left.
        lines.push_back(SanitizedText(std::string_view(text).substr(start, end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Paints one picture onto a cairo context. It keeps references to the content, view and options,
// so these must outlive it. Font, colour, line width and dash are state of the context that the
// methods share, so each sets what it needs before drawing. The placed boxes pile up during Paint
// and are not cleared, so an object serves for one picture.
class Painter {
  public:
    Painter(cairo_t* cr, const PictureContent& content, const PictureView& view,
            const PictureOptions& options)
        : cr_(cr), content_(content), view_(view), options_(options) {
        band_ = {-GUARD, -GUARD, view.width + GUARD, view.height + GUARD};
    }

    void Paint() {
        SetColor(cr_, style::BACKGROUND);
        cairo_paint(cr_);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        const double step = GridSpacing(view_.scale);
        if (options_.drawGrid) Grid(step);
        // The panels are placed first so that no world label hides under them.
        if (options_.drawLegend) LegendBox();
        if (options_.drawCaption) CaptionBox(step);
        for (const PictureShape& shape : content_.world.Shapes())
            if (shape.kind != PictureShapeKind::Label) Shape(shape);
        // Set once for all world labels; WorldLabel measures and draws with whatever font is
        // current.
        SetFont(cr_, style::LABEL_FONT);
        for (const PictureShape& shape : content_.world.Shapes())
            if (shape.kind == PictureShapeKind::Label) WorldLabel(shape);
        if (options_.drawGui) Gui();
        // Draws into the box that LegendBox worked out earlier in this call; both hang on the same
        // option, so the box is there.
        if (options_.drawLegend) Legend();
        if (options_.drawCaption) Caption();
    }

  private:
    // Maps the view's centre to the middle of the picture. Plane y grows upwards and pixel y
    // downwards, hence the minus. With width 800, centerX 10 and scale 20, a plane x of 15 lands
    // at 400 + 5 * 20 = 500.
    Point Pixel(const Vector2& plane) const {
        return {view_.width * 0.5 + (double{plane.x} - view_.centerX) * view_.scale,
                view_.height * 0.5 - (double{plane.y} - view_.centerY) * view_.scale};
    }

    void Grid(double step) {
        // Half the picture's width in world units, which gives the range of the plane that is
        // visible.
        const double halfW = view_.width * 0.5 / view_.scale;
        const double halfH = view_.height * 0.5 / view_.scale;
        const double minX = view_.centerX - halfW, maxX = view_.centerX + halfW;
        const double minY = view_.centerY - halfH, maxY = view_.centerY + halfH;
        cairo_set_line_width(cr_, 1.0);
        SetFont(cr_, style::GRID_FONT);
        // Vertical lines: the first axis; labels along the top edge.
        const double firstX = std::ceil(minX / step);
        for (int i = 0; i < MAX_GRID_LINES; ++i) {
            // Each line is computed from its index rather than by adding the step again and again,
            // so rounding errors do not build up. With minX -3.2 and step 2 the first index is
            // ceil(-1.6) = -1, so lines fall at -2, 0, 2 and so on.
            const double v = (firstX + i) * step;
            if (v > maxX) break;
            // The half pixel puts the line on the centre of a pixel column; on a whole number, a
            // line one pixel wide would blur over two columns.
            const double px = std::round(Pixel({static_cast<float>(v), 0.0f}).x) + 0.5;
            SetColor(cr_, std::fabs(v) < step * 1e-6 ? style::AXIS : style::GRID);
            cairo_move_to(cr_, px, 0.0);
            cairo_line_to(cr_, px, view_.height);
            cairo_stroke(cr_);
            SetColor(cr_, style::GRID_TEXT);
            cairo_move_to(cr_, px + 3.0, style::GRID_FONT + 2.0);
            ShowShapedText(cr_, FormatNumber(v, step));
        }
        // The horizontal lines follow the same scheme, with their labels at the left edge just
        // above each line.
        const double firstY = std::ceil(minY / step);
        for (int i = 0; i < MAX_GRID_LINES; ++i) {
            const double v = (firstY + i) * step;
            if (v > maxY) break;
            const double py = std::round(Pixel({0.0f, static_cast<float>(v)}).y) + 0.5;
            SetColor(cr_, std::fabs(v) < step * 1e-6 ? style::AXIS : style::GRID);
            cairo_move_to(cr_, 0.0, py);
            cairo_line_to(cr_, view_.width, py);
            cairo_stroke(cr_);
            SetColor(cr_, style::GRID_TEXT);
            cairo_move_to(cr_, 3.0, py - 3.0);
            ShowShapedText(cr_, FormatNumber(v, step));
        }
    }

    // Builds a path on the context and leaves stroking it to the caller. Each segment is clipped
    // by itself, so a line that leaves the band and returns becomes separate pieces. A closed path
    // gets its last edge by wrapping round to the first point.
    void Path(const std::vector<Vector2>& points, bool closed) {
        const std::size_t n = points.size();
        const std::size_t segments = closed ? n : n - 1;
        bool open = false;
        Point last;
        for (std::size_t i = 0; i < segments; ++i) {
            Point a = Pixel(points[i]);
            Point b = Pixel(points[(i + 1) % n]);
            if (!ClipSegment(a, b, band_)) {
                open = false;
                continue;
            }
            // Starts a new piece only when this segment does not begin where the last one ended;
            // continuing the same piece lets cairo round the corner between them.
            if (!open || a.x != last.x || a.y != last.y) cairo_move_to(cr_, a.x, a.y);
            cairo_line_to(cr_, b.x, b.y);
            last = b;
            open = true;
        }
    }

    // Draws one world shape. Positions are plane coordinates that go through Pixel, but what
    // radius means depends on the kind: world units for a circle, pixels for a dot or a heading.
    void Shape(const PictureShape& s) {
        switch (s.kind) {
            case PictureShapeKind::Line:
            case PictureShapeKind::Polyline:
                Path(s.points, false);
                SetColor(cr_, s.color);
                cairo_set_line_width(cr_, s.lineWidth);
                cairo_stroke(cr_);
                break;
            case PictureShapeKind::Polygon:
                Polygon(s);
                break;
            case PictureShapeKind::Circle: {
                const Point c = Pixel(s.points[0]);
                const double r = double{s.radius} * view_.scale;
                // The negated comparison drops a NaN radius as well. The other tests drop circles
                // whose bounding square lies wholly outside the band.
                if (!(r <= MAX_CIRCLE_PIXELS) || c.x + r < band_.x0 || c.x - r > band_.x1 ||
                    c.y + r < band_.y0 || c.y - r > band_.y1)
                    break;
                // Keeps cairo from drawing a line from an earlier current point to the start of
                // the arc.
                cairo_new_sub_path(cr_);
                // A circle that shrinks below half a pixel is still drawn at that radius, so it
                // leaves a mark.
                cairo_arc(cr_, c.x, c.y, std::max(r, 0.5), 0.0, 2.0 * std::numbers::pi);
                SetColor(cr_, s.color);
                if (s.filled) {
                    cairo_fill(cr_);
                } else {
                    cairo_set_line_width(cr_, s.lineWidth);
                    cairo_stroke(cr_);
                }
                break;
            }
            case PictureShapeKind::Dot: {
                const Point c = Pixel(s.points[0]);
                if (!Inside(c)) break;
                cairo_new_sub_path(cr_);
                // The radius is not multiplied by the view's scale, so a dot keeps its size
                // however far the view is zoomed.
                cairo_arc(cr_, c.x, c.y, s.radius, 0.0, 2.0 * std::numbers::pi);
                SetColor(cr_, s.color);
                cairo_fill_preserve(cr_);
                // A thin rim in the background colour keeps crowded dots apart.
                SetColor(cr_, style::BACKGROUND);
                cairo_set_line_width(cr_, 1.0);
                cairo_stroke(cr_);
                break;
            }
            case PictureShapeKind::Heading: {
                const Point c = Pixel(s.points[0]);
                if (!Inside(c)) break;
                cairo_move_to(cr_, c.x, c.y);
                const double length = s.radius;
                cairo_line_to(cr_, c.x + double{s.points[1].x} * length,
                              c.y - double{s.points[1].y} * length);
                SetColor(cr_, s.color);
                cairo_set_line_width(cr_, 2.0);
                cairo_stroke(cr_);
                break;
            }
            case PictureShapeKind::Label:
                // Labels wait for the second pass in Paint, so that shapes do not cover them.
                break;
        }
    }

    // Filled polygons are clipped as a whole ring, because a fill needs a closed outline even
    // along the band's edge. Unfilled ones go through Path segment by segment, so that the band's
    // edge is not stroked as if it were part of the shape.
    void Polygon(const PictureShape& s) {
        // Fewer than three points enclose no area, so they are stroked as an open line even when a
        // fill is asked for.
        if (s.points.size() < 3) {
            Path(s.points, false);
        } else if (s.filled) {
            std::vector<Point> poly;
            poly.reserve(s.points.size());
            for (const Vector2& p : s.points)
                poly.push_back(Pixel(p));
            poly = ClipPolygon(std::move(poly), band_);
            // Clipping can leave nothing of a polygon that lies outside the band.
            if (poly.size() < 3) return;
            cairo_move_to(cr_, poly[0].x, poly[0].y);
            for (std::size_t i = 1; i < poly.size(); ++i)
                cairo_line_to(cr_, poly[i].x, poly[i].y);
            cairo_close_path(cr_);
            SetColor(cr_, s.color);
            cairo_fill(cr_);
            return;
        } else {
            Path(s.points, true);
        }
        SetColor(cr_, s.color);
        cairo_set_line_width(cr_, s.lineWidth);
        cairo_stroke(cr_);
    }

    bool Inside(const Point& p) const {
        // A NaN coordinate fails these comparisons, so such a point counts as outside and is not
        // drawn.
        return p.x >= band_.x0 && p.x <= band_.x1 && p.y >= band_.y0 && p.y <= band_.y1;
    }

    // Reserves a box if nothing placed overlaps it and it lies inside the picture.
    bool Place(const Box& box) {
        if (box.x0 < 0.0 || box.y0 < 0.0 || box.x1 > view_.width || box.y1 > view_.height)
            return false;
        for (const Box& other : placed_)
            if (box.Overlaps(other)) return false;
        placed_.push_back(box);
        return true;
    }

    void WorldLabel(const PictureShape& s) {
        const Point p = Pixel(s.points[0]);
        // A label whose point lies beyond the band is dropped before the costlier measuring.
        if (!Inside(p)) return;
        const std::string text = SanitizedText(s.text);
        const TextSize size = Measure(cr_, text);
        const double x = p.x + 6.0;
        // This is the text's baseline; with the shift to the right it sets the label above and
        // beside its point instead of on it.
        const double y = p.y - 5.0;
        // The reserved box keeps a gap to the next label, so that names do not run together.
        if (!Place({x - LABEL_GAP, y - size.ascent - LABEL_GAP, x + size.width + LABEL_GAP,
                    y + size.descent + LABEL_GAP}))
            return;
        OutlinedText(cr_, x, y, text, s.color);
    }

    void Gui() {
        // Without a screen size there is nothing to scale from, and the divisions below would be
        // by zero.
        if (content_.screenWidth <= 0 || content_.screenHeight <= 0) return;
        // Each axis is scaled by itself, so the overlay fills the picture even when the
        // proportions differ. A 1600 x 900 screen on an 800 x 600 picture gives 0.5 and about
        // 0.67; the font follows the smaller, 0.5, within 7 to 48 pixels.
        const double sx = static_cast<double>(view_.width) / content_.screenWidth;
        const double sy = static_cast<double>(view_.height) / content_.screenHeight;
        const double font = std::clamp(style::GUI_FONT * std::min(sx, sy), 7.0, 48.0);
        for (const GuiCommand& g : content_.gui) {
            const Rect r = g.rect.Normalized();
            if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
                !std::isfinite(r.height))
                continue;
            const double x = r.x, y = r.y, w = r.width, h = r.height;
            Box box{x * sx, y * sy, (x + w) * sx, (y + h) * sy};
            // Off the picture entirely, or far enough out to upset fixed point.
            if (box.x1 < 0.0 || box.y1 < 0.0 || box.x0 > view_.width || box.y0 > view_.height)
                continue;
            // GuiElement sees only this cut box, so a centred caption sits in the middle of the
            // part that was kept.
            box = {std::max(box.x0, band_.x0), std::max(box.y0, band_.y0),
                   std::min(box.x1, band_.x1), std::min(box.y1, band_.y1)};
            GuiElement(g, box, font);
        }
    }

    // The mean colour of a texture that still exists, from at most 64 x 64
    // samples; none when it is gone.
    static std::optional<Color> MeanColour(ObjectId id) {
        const auto* texture = dynamic_cast<const Texture2D*>(Object::Find(id));
        if (texture == nullptr) return std::nullopt;
        // The lower bound matters: a texture less than 64 pixels wide would otherwise give a step
        // of 0, and the loop would not end.
        const int stepX = std::max(1, texture->Width() / 64);
        const int stepY = std::max(1, texture->Height() / 64);
        Color sum(0.0f, 0.0f, 0.0f, 0.0f);
        float count = 0.0f;
        for (int y = 0; y < texture->Height(); y += stepY) {
            for (int x = 0; x < texture->Width(); x += stepX) {
                const Color c = texture->GetPixel(x, y);
                sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                count += 1.0f;
            }
        }
        return Color(sum.r / count, sum.g / count, sum.b / count, sum.a / count);
    }

    // Draws one GUI command within its pixel box: first the ground and frame for its kind, then
    // its text. A texture that is found ends early as a plain filled area without a caption; one
    // that is gone falls through to a dashed frame with its name.
    void GuiElement(const GuiCommand& g, const Box& b, double font) {
        const double w = b.x1 - b.x0, h = b.y1 - b.y0;
        const Color tint = g.color;
        const float alpha = std::clamp(tint.a, 0.0f, 1.0f);
        // A texture that still exists is shown as its mean colour times the
        // tint (a fader's black at its opacity, an advert's panel), filled.
        if (g.kind == GuiCommandKind::Texture) {
            if (const std::optional<Color> mean = MeanColour(g.texture)) {
                // Without alpha blending a texture hides what is beneath it, so its own alpha and
                // the tint's are ignored.
                const float a = g.alphaBlend ? std::clamp(mean->a * tint.a, 0.0f, 1.0f) : 1.0f;
                cairo_rectangle(cr_, b.x0, b.y0, w, h);
                SetColor(cr_, Color(mean->r * tint.r, mean->g * tint.g, mean->b * tint.b, a));
                cairo_fill(cr_);
                return;
            }
        }
        bool centred = false;
        switch (g.kind) {
            case GuiCommandKind::Label:
                break;
            case GuiCommandKind::Box:
            case GuiCommandKind::Button:
            case GuiCommandKind::TextField:
            case GuiCommandKind::Texture: {
                // The half-pixel inset keeps the one-pixel frame sharp and within the box; the
                // bounds stop a box under one pixel from getting a negative size.
                cairo_rectangle(cr_, b.x0 + 0.5, b.y0 + 0.5, std::max(w - 1.0, 0.0),
                                std::max(h - 1.0, 0.0));
                // Faint fills: the overlay shows where a box is without
                // hiding the entities and labels under it.
                const float fill = g.kind == GuiCommandKind::Button      ? 0.3f
                                   : g.kind == GuiCommandKind::TextField ? 0.3f
                                   : g.kind == GuiCommandKind::Texture   ? 0.1f
                                                                         : 0.15f;
                const Color ground = g.kind == GuiCommandKind::Button
                                         ? Color(0.3f, 0.32f, 0.36f, fill * alpha)
                                         : Color(0.0f, 0.0f, 0.0f, fill * alpha);
                // A clicked element gets a lighter ground at the tint's full alpha, so it stands
                // out from the faint ones.
                SetColor(cr_, g.clicked ? Color(0.5f, 0.55f, 0.65f, alpha) : ground);
                cairo_fill_preserve(cr_);
                SetColor(cr_, tint);
                cairo_set_line_width(cr_, 1.0);
                if (g.kind == GuiCommandKind::Texture) {
                    const double dash[] = {4.0, 3.0};
                    cairo_set_dash(cr_, dash, 2, 0.0);
                }
                cairo_stroke(cr_);
                // The dash belongs to the context, so without this reset later frames and panels
                // would be dashed too.
                cairo_set_dash(cr_, nullptr, 0, 0.0);
                centred = g.kind != GuiCommandKind::TextField;
                break;
            }
        }
        const std::string& text = g.kind == GuiCommandKind::Texture ? g.textureName : g.text;
        if (text.empty()) return;
        // cairo can only narrow a clip, so the state is saved here and restored at the end to lift
        // it again.
        cairo_save(cr_);
        // Text is cut at the element's edges. A box less than a pixel wide or high sets no clip,
        // since that would hide the text altogether.
        if (w >= 1.0 && h >= 1.0) {
            cairo_rectangle(cr_, b.x0, b.y0, w, h);
            cairo_clip(cr_);
        }
        SetFont(cr_, font);
        const std::vector<std::string> lines = SplitLines(text);
        cairo_font_extents_t f;
        cairo_font_extents(cr_, &f);
        const double lineHeight = f.ascent + f.descent;
        // A box shows its title at the top; buttons centre their caption.
        double y = b.y0 + 2.0 + f.ascent;
        // Centres the block of lines and then goes down by the ascent to the first baseline. With
        // h 60 and two lines of 20, the block starts 10 pixels below the top.
        if (g.kind == GuiCommandKind::Button || g.kind == GuiCommandKind::Texture)
            y = b.y0 + (h - lineHeight * static_cast<double>(lines.size())) * 0.5 + f.ascent;
        for (const std::string& line : lines) {
            const TextSize size = Measure(cr_, line);
            const double x = centred ? b.x0 + (w - size.width) * 0.5 : b.x0 + 3.0;
            SetColor(cr_, tint);
            cairo_move_to(cr_, x, y);
            ShowShapedText(cr_, line);
            y += lineHeight;
        }
        cairo_restore(cr_);
    }

    // Panel measures in pixels. The box methods and the drawing methods both use them, so a change
    // to one side's layout must be matched in the other.
    static constexpr double PAD = 8.0;
    static constexpr double ROW = 17.0;
    static constexpr double SWATCH = 10.0;

    // Works out the legend's place in the top right corner and reserves it. An empty legend
    // reserves nothing, and Legend then draws nothing either.
    void LegendBox() {
        legend_ = {};
        if (content_.legend.empty()) return;
        // Must be the font that Legend draws with, or the measured width will not fit the text.
        SetFont(cr_, style::PANEL_FONT);
        double width = 0.0;
        for (const PictureLegendEntry& e : content_.legend)
            width = std::max(width, Measure(cr_, SanitizedText(e.text)).width);
        // The three pads stand left of the swatch, between swatch and text, and right of the text.
        // With a widest text of 100 the panel is 100 + 10 + 24 = 134 wide.
        width += SWATCH + 3.0 * PAD;
        const double height = ROW * static_cast<double>(content_.legend.size()) + PAD;
        legend_ = {view_.width - width - PAD, PAD, view_.width - PAD, PAD + height};
        // Added without the test in Place: a panel is drawn in any case, and labels have to give
        // way to it.
        placed_.push_back(legend_);
    }

    void Legend() {
        if (content_.legend.empty()) return;
        Panel(legend_);
        SetFont(cr_, style::PANEL_FONT);
        double y = legend_.y0 + PAD * 0.5;
        for (const PictureLegendEntry& e : content_.legend) {
            cairo_rectangle(cr_, legend_.x0 + PAD, y + (ROW - SWATCH) * 0.5, SWATCH, SWATCH);
            // Swatches are opaque, so the colour can be read even when the layer draws
            // translucently.
            SetColor(cr_, e.color.WithAlpha(1.0f));
            cairo_fill(cr_);
            SetColor(cr_, style::TEXT);
            cairo_move_to(cr_, legend_.x0 + 2.0 * PAD + SWATCH, y + ROW * 0.5 + 4.0);
            ShowShapedText(cr_, SanitizedText(e.text));
            y += ROW;
        }
    }

    // Composes the caption before any shape is drawn, because its box depends on the width of the
    // finished text. Caption later draws the same stored string, so text and box agree.
    void CaptionBox(double step) {
        char time[64];
        std::snprintf(time, sizeof time, "%.2f s", content_.time);
        caption_ = "frame " + std::to_string(content_.frame) + "   " + time + "   " +
                   (options_.plane == PicturePlane::TopDownXZ ? "top-down x-z" : "plane x-y") +
                   "   grid " + FormatNumber(step, step);
        if (!content_.sceneName.empty()) caption_ += "   scene " + content_.sceneName;
        // Cleaned as a whole, since the scene name may hold control characters or broken UTF-8.
        caption_ = SanitizedText(caption_);
        SetFont(cr_, style::PANEL_FONT);
        const TextSize size = Measure(cr_, caption_);
        const double height = size.ascent + size.descent + PAD;
        captionBox_ = {PAD, view_.height - PAD - height, PAD + size.width + 2.0 * PAD,
                       view_.height - PAD};
        placed_.push_back(captionBox_);
    }

    void Caption() {
        Panel(captionBox_);
        SetFont(cr_, style::PANEL_FONT);
        cairo_font_extents_t f;
        cairo_font_extents(cr_, &f);
        SetColor(cr_, style::TEXT);
        cairo_move_to(cr_, captionBox_.x0 + PAD, captionBox_.y0 + PAD * 0.5 + f.ascent);
        ShowShapedText(cr_, caption_);
    }

    void Panel(const Box& b) {
        // Inset by half a pixel on each side so that the one-pixel edge is sharp and lies within
        // the box.
        cairo_rectangle(cr_, b.x0 + 0.5, b.y0 + 0.5, b.x1 - b.x0 - 1.0, b.y1 - b.y0 - 1.0);
        SetColor(cr_, style::PANEL);
        cairo_fill_preserve(cr_);
        SetColor(cr_, style::PANEL_EDGE);
        cairo_set_line_width(cr_, 1.0);
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    const PictureContent& content_;
    const PictureView& view_;
    const PictureOptions& options_;
    Box band_;
    // Pixel boxes already taken, the panels' first and then each label that found room. Place
    // checks a new label against all of them.
    std::vector<Box> placed_;
    Box legend_;
    Box captionBox_;
    std::string caption_;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

// cairo and fontconfig keep their font caches for the life of the process; a
// leak checker at exit reports them. Freeing them once
// the program ends, when no picture can be in the making, keeps that report
// for real leaks.
void ReleaseFontCachesAtExit() {
    // A function's static is initialised once, even when threads race for it, so the exit handler
    // is registered a single time however many pictures are painted.
    static const bool registered = [] {
        std::atexit([] {
            // Pango's fonts keep cairo font faces and fontconfig caches past
            // any unreference: once it has drawn, those caches stay (they are
            // reachable, so a leak checker passes them over).
            if (!ReleaseShapedTextFonts()) {
                cairo_debug_reset_static_data();
                FcFini();
            }
        });
        return true;
    }();
    (void)registered;
}

// Finds the smallest step of 1, 2 or 5 times a power of ten whose lines stand at least
// MIN_GRID_PIXELS apart. If that takes 0.3 units, the power starts at 0.1; 0.1 and 0.2 are too
// small, so 0.5 is returned.
double GridSpacing(double scale) {
    // The logarithm below needs a positive finite number; a zero, negative, infinite or NaN scale
    // gives a step of 1.
    if (!(scale > 0.0) || !std::isfinite(scale)) return 1.0;
    const double least = style::MIN_GRID_PIXELS / scale;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        // The small tolerance accepts a step that falls short only through rounding. When even 5
        // is too small the power goes up: a least step of 7 passes over 1, 2 and 5 and ends at 10.
        for (double m : {1.0, 2.0, 5.0})
            if (m * power >= least * (1.0 - 1e-9)) return m * power;
        power *= 10.0;
    }
}

// Makes text valid UTF-8 on one line. Well-formed characters are copied, control characters become
// spaces, and a byte that starts no valid sequence becomes a question mark. The bytes C3 41 give
// "?A": C3 wants a continuation byte, 41 is none, and 41 is then read again as a letter.
std::string SanitizedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        // The sequence's length from its lead byte; overlong forms, surrogates and
        // values beyond U+10FFFF are refused.
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            value = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            value = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            value = c & 0x07;
        }
        // A length of 0 marks a stray continuation byte or an impossible lead byte. The second
        // test refuses a sequence cut off by the end of the text and keeps the loop below from
        // reading past it.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            valid = (cc & 0xc0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (cc & 0x3f);
        }
        if (valid) {
            valid = !(length == 3 && value < 0x800) && !(length == 4 && value < 0x10000) &&
                    !(value >= 0xd800 && value <= 0xdfff) && value <= 0x10ffff;
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            // Moves on by a single byte, so that a valid character right after the bad byte is not
            // lost.
            ++i;
        }
    }
    return out;
}

namespace {

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The painted picture on an image surface; null with `error` set on failure.
Surface PaintSurface(const PictureContent& content, const PictureView& view,
                     const PictureOptions& options, std::string& error) {
    ReleaseFontCachesAtExit();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, view.width, view.height));
    // cairo reports failure through the surface's status and not with a null pointer, so a size it
    // cannot make shows up here.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("Cannot make a picture surface: ") +
                cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    {
        // The enclosing block destroys the context before the surface is flushed and returned.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        cairo_font_options_t* fonts = cairo_font_options_create();
        // Fixed text rendering, so that the same scene gives the same bytes.
        cairo_font_options_set_antialias(fonts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(fonts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fonts, CAIRO_HINT_METRICS_OFF);
        // The context takes its own copy, so the options can be destroyed at once. They have to be
        // in place before the painter measures any text.
        cairo_set_font_options(cr.get(), fonts);
        cairo_font_options_destroy(fonts);
        Painter(cr.get(), content, view, options).Paint();
        // An error stays on the context once it has occurred, and later calls do nothing, so one
        // check after painting covers them all.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            error = std::string("Drawing the picture failed: ") +
                    cairo_status_to_string(cairo_status(cr.get()));
            return nullptr;
        }
    }
    // Drawing still pending must reach the memory before the callers read the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace

bool PaintPicture(const PictureContent& content, const PictureView& view,
                  const PictureOptions& options, std::vector<std::uint8_t>& png,
                  std::string& error) {
    // The local surface owns the pixel memory that EncodePng reads, so it has to live until that
    // call returns.
    const Surface surface = PaintSurface(content, view, options, error);
    if (!surface) return false;
    return EncodePng(cairo_image_surface_get_data(surface.get()), view.width, view.height,
                     cairo_image_surface_get_stride(surface.get()), png, error);
}

bool PaintPicturePixels(const PictureContent& content, const PictureView& view,
                        const PictureOptions& options, std::vector<std::uint32_t>& argb,
                        std::string& error) {
    // On failure this returns before argb is touched, so the caller's old pixels stay as they
    // were.
    const Surface surface = PaintSurface(content, view, options, error);
    if (!surface) return false;
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Copies row by row because cairo may pad its rows: the stride can be larger than width * 4,
    // while argb holds the rows without gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    data + std::ptrdiff_t{y} * stride, static_cast<std::size_t>(width) * 4);
    return true;
}

bool EncodePixels(const std::vector<std::uint32_t>& argb, int width, int height,
                  std::vector<std::uint8_t>& png, std::string& error) {
    // The signs are checked first, since a negative size would turn into a huge number in the
    // casts. A pixel count that does not match would let the encoder read beyond the vector or
    // leave pixels out.
    if (width < 1 || height < 1 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "Encoding pixels as PNG needs width x height of them.";
        return false;
    }
    // The rows lie without padding, so the stride is exactly four bytes for each pixel.
    return EncodePng(reinterpret_cast<const std::uint8_t*>(argb.data()), width, height, width * 4,
                     png, error);
}

}  // namespace platform::detail
