#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/picture/picture_options.h"

namespace platform {

enum class PictureShapeKind : std::uint8_t { Line, Polyline, Polygon, Circle, Dot, Heading, Label };

// One shape in plane coordinates (see PicturePlane). Line widths, dot radii and
// heading lengths are in pixels, so they read the same at any scale; circle
// radii are in world units, so circles are drawn to scale. A heading is a
// point and a unit direction in the plane (points[0], points[1]).
struct PictureShape {
    PictureShapeKind kind = PictureShapeKind::Line;
    std::vector<Vector2> points;
    Color color = Color::White();
    float radius = 0.0f;
    float lineWidth = 1.5f;
    bool filled = false;
    std::string text;  // labels
};

// What a picture is made of, in world terms: layers, the built-in passes and
// gameplay helpers add shapes in world space and the canvas projects them onto
// the picture's plane. Non-finite geometry is dropped (it has no place in the
// picture), so a caller need not check its input. The canvas keeps the extent
// of everything added, which a picture without an explicit rectangle fits.
class PictureCanvas {
  public:
    explicit PictureCanvas(PicturePlane plane) : plane_(plane) {}

    PicturePlane Plane() const { return plane_; }
    // The point in plane coordinates.
    Vector2 Project(const Vector3& point) const;

    void Line(const Vector3& from, const Vector3& to, const Color& color, float lineWidth = 1.5f);
    // Connected segments through the points, in order.
    void Polyline(const std::vector<Vector3>& points, const Color& color, float lineWidth = 1.5f);
    // The outline (or the filled area) of the points' projections, in order.
    void Polygon(const std::vector<Vector3>& corners, const Color& color, bool filled);
    // The convex hull of the points' projections: the shadow of a solid.
    void Hull(const std::vector<Vector3>& points, const Color& color, bool filled);
    // A box of `size` around `center` in the space of `matrix`, as its shadow.
    void Box(const Matrix4& matrix, const Vector3& center, const Vector3& size, const Color& color,
             bool filled);
    // A circle in the picture's plane, radius in world units.
    void Circle(const Vector3& center, float radius, const Color& color, bool filled,
                float lineWidth = 1.5f);
    // A mark of a fixed size in pixels.
    void Dot(const Vector3& point, const Color& color, float radiusPixels = 3.0f);
    // A short stroke of a fixed length in pixels from a point along a direction
    // (a facing): nothing when the direction has almost no part in the plane.
    void Heading(const Vector3& point, const Vector3& direction, const Color& color,
                 float lengthPixels = 12.0f);
    // Text beside a point; left out where it would overlap a label placed
    // before it or leave the picture.
    void Label(const Vector3& point, std::string_view text, const Color& color);

    const std::vector<PictureShape>& Shapes() const { return shapes_; }
    std::size_t Count() const { return shapes_.size(); }
    // The extent of every point added, in plane coordinates; false when nothing was.
    bool Extent(Vector2& min, Vector2& max) const;

  private:
    bool ProjectAll(const std::vector<Vector3>& points, std::vector<Vector2>& out) const;
    void Include(const Vector2& point);
    void Include(const Vector2& center, float radius);

    PicturePlane plane_;
    std::vector<PictureShape> shapes_;
    bool hasExtent_ = false;
    Vector2 min_;
    Vector2 max_;
};

}  // namespace platform
