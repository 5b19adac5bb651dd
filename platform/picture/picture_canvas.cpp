/*
 * Records drawing calls as flat shapes, without drawing them. Each call projects its 3D points
 * onto the canvas's plane, drops the shape silently if a value is unusable, grows the shared
 * extent and appends the shape, so the list keeps call order. Line goes through Polyline, and Box
 * through Hull. The extent grows only after the checks pass, so a refused shape leaves the canvas
 * unchanged. Sizes given in pixels stay out of the extent, which is in world units.
 */
#include "platform/picture/picture_canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (1,1) gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise, without repeated points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    // The chain needs points ordered by x, then y. NaN would break this ordering, which is why
    // callers pass only points that ProjectAll accepted.
    std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // std::unique removes only neighbours, so this relies on the sort above.
    points.erase(
        std::unique(points.begin(), points.end(),
                    [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }),
        points.end());
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector2& p : points) {
        // Builds the lower side, dropping the last point while it makes no left turn. Zero counts
        // too, so of (0,0), (1,0), (2,0) the middle one goes.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // Walks back for the upper side. The first i used is size - 2, as the last point already ends
    // the lower side, and `lower` stops the loop from removing that point.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The walk ends on the starting point again, so the repeat is cut off. Points all on one line
    // leave just the two ends.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

// Drops one axis and moves nothing, so it serves for directions as well as positions.
Vector2 PictureCanvas::Project(const Vector3& point) const {
    return plane_ == PicturePlane::TopDownXZ ? Vector2(point.x, point.z)
                                             : Vector2(point.x, point.y);
}

// One bad point fails the whole list and leaves `out` partly filled, so callers then discard the
// shape. Only the projected coordinates are tested; a NaN on the dropped axis passes.
bool PictureCanvas::ProjectAll(const std::vector<Vector3>& points,
                               std::vector<Vector2>& out) const {
    out.clear();
    out.reserve(points.size());
    for (const Vector3& p : points) {
        const Vector2 q = Project(p);
        if (!Finite(q)) return false;
        out.push_back(q);
    }
    return true;
}

void PictureCanvas::Include(const Vector2& point) {
    // The first point sets both corners, so that the box does not stretch to the origin: a lone
    // point at (50, 50) gives 50 to 50, not 0 to 50.
    if (!hasExtent_) {
        min_ = max_ = point;
        hasExtent_ = true;
        return;
    }
    min_ = Vector2::Min(min_, point);
    max_ = Vector2::Max(max_, point);
}

// Adds two opposite corners of the square around the circle: centre (10, 5) and radius 2 give (8,
// 3) and (12, 7).
void PictureCanvas::Include(const Vector2& center, float radius) {
    Include(Vector2(center.x - radius, center.y - radius));
    Include(Vector2(center.x + radius, center.y + radius));
}

void PictureCanvas::Line(const Vector3& from, const Vector3& to, const Color& color,
                         float lineWidth) {
    Polyline({from, to}, color, lineWidth);
}

void PictureCanvas::Polyline(const std::vector<Vector3>& points, const Color& color,
                             float lineWidth) {
    PictureShape shape;
    if (points.size() < 2 || !ProjectAll(points, shape.points)) return;
    if (!std::isfinite(lineWidth) || lineWidth <= 0.0f) return;
    // The kind follows the number of points passed in, even if two of them coincide.
    shape.kind = points.size() == 2 ? PictureShapeKind::Line : PictureShapeKind::Polyline;
    shape.color = color;
    shape.lineWidth = lineWidth;
    for (const Vector2& p : shape.points)
        Include(p);
    shapes_.push_back(std::move(shape));
}

// Corners are kept in the order given, unlike Hull, so the caller decides how the outline runs.
void PictureCanvas::Polygon(const std::vector<Vector3>& corners, const Color& color, bool filled) {
    PictureShape shape;
    if (corners.size() < 2 || !ProjectAll(corners, shape.points)) return;
    shape.kind = PictureShapeKind::Polygon;
    shape.color = color;
    shape.filled = filled;
    for (const Vector2& p : shape.points)
        Include(p);
    shapes_.push_back(std::move(shape));
}

void PictureCanvas::Hull(const std::vector<Vector3>& points, const Color& color, bool filled) {
    PictureShape shape;
    if (points.empty() || !ProjectAll(points, shape.points)) return;
    shape.points = ConvexHull(std::move(shape.points));
    // Points that all project to one spot, such as a vertical line seen from above, become a dot
    // one pixel in radius.
    shape.kind = shape.points.size() == 1 ? PictureShapeKind::Dot : PictureShapeKind::Polygon;
    shape.radius = 1.0f;
    shape.color = color;
    shape.filled = filled;
    for (const Vector2& p : shape.points)
        Include(p);
    shapes_.push_back(std::move(shape));
}

void PictureCanvas::Box(const Matrix4& matrix, const Vector3& center, const Vector3& size,
                        const Color& color, bool filled) {
    const Vector3 half = size * 0.5f;
    std::vector<Vector3> corners;
    corners.reserve(8);
    // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 is +x, -y, +z. The order does not
    // matter, since Hull sorts the corners itself.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(center.x + ((i & 1) != 0 ? half.x : -half.x),
                             center.y + ((i & 2) != 0 ? half.y : -half.y),
                             center.z + ((i & 4) != 0 ? half.z : -half.z));
        corners.push_back(matrix.MultiplyPoint3x4(corner));
    }
    Hull(corners, color, filled);
}

void PictureCanvas::Circle(const Vector3& center, float radius, const Color& color, bool filled,
                           float lineWidth) {
    const Vector2 c = Project(center);
    // A radius of 0 is accepted, but the line width must be positive even for a filled circle.
    if (!Finite(c) || !std::isfinite(radius) || radius < 0.0f) return;
    if (!std::isfinite(lineWidth) || lineWidth <= 0.0f) return;
    PictureShape shape;
    shape.kind = PictureShapeKind::Circle;
    shape.points = {c};
    shape.radius = radius;
    shape.color = color;
    shape.filled = filled;
    shape.lineWidth = lineWidth;
    Include(c, radius);
    shapes_.push_back(std::move(shape));
}

void PictureCanvas::Dot(const Vector3& point, const Color& color, float radiusPixels) {
    const Vector2 p = Project(point);
    if (!Finite(p) || !std::isfinite(radiusPixels) || radiusPixels <= 0.0f) return;
    PictureShape shape;
    shape.kind = PictureShapeKind::Dot;
    shape.points = {p};
    shape.radius = radiusPixels;
    shape.color = color;
    shape.filled = true;
    // Only the position counts, since a radius in pixels has no size in world units here.
    Include(p);
    shapes_.push_back(std::move(shape));
}

void PictureCanvas::Heading(const Vector3& point, const Vector3& direction, const Color& color,
                            float lengthPixels) {
    const Vector2 p = Project(point);
    const Vector2 d = Project(direction);
    if (!Finite(p) || !Finite(d) || !std::isfinite(lengthPixels) || lengthPixels <= 0.0f) return;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float full = direction.Magnitude();
    // A direction mostly along the dropped axis says nothing about facing in the plane.
    if (!(length > 0.2f * full) || length <= 0.0f) return;
    PictureShape shape;
    shape.kind = PictureShapeKind::Heading;
    // The second entry is a unit direction, not a place, so it must not go into the extent. Seen
    // from above, (3, 0, 4) is stored as (0.6, 0.8).
    shape.points = {p, Vector2(d.x / length, d.y / length)};
    shape.radius = lengthPixels;
    shape.color = color;
    Include(p);
    shapes_.push_back(std::move(shape));
}

void PictureCanvas::Label(const Vector3& point, std::string_view text, const Color& color) {
    const Vector2 p = Project(point);
    if (!Finite(p) || text.empty()) return;
    PictureShape shape;
    shape.kind = PictureShapeKind::Label;
    shape.points = {p};
    shape.color = color;
    // Copied, so the caller's text need not outlive the call. The extent takes in only the anchor
    // point, not the width of the text.
    shape.text = std::string(text);
    Include(p);
    shapes_.push_back(std::move(shape));
}

// On an empty canvas it returns false and leaves both outputs as they were.
bool PictureCanvas::Extent(Vector2& min, Vector2& max) const {
    if (!hasExtent_) return false;
    min = min_;
    max = max_;
    return true;
}

}  // namespace platform
