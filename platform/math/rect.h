#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/vector2.h"

namespace platform {

// An axis-aligned rectangle: position (x, y) of its minimum corner and its
// size. XMin is x and XMax is x + width even when width is negative; the
// allowInverse forms of Contains and Overlaps treat such rectangles as their
// normalised equivalents. Equality is exact.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // The setters of one edge keep the opposite edge where it is.
    constexpr void SetXMin(float value) {
        const float oldMax = XMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void SetYMin(float value) {
        const float oldMax = YMax();
        y = value;
        height = oldMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    // Moves min and keeps max (and the other way round).
    constexpr void SetMin(const Vector2& p) {
        SetXMin(p.x);
        SetYMin(p.y);
    }
    constexpr void SetMax(const Vector2& p) {
        SetXMax(p.x);
        SetYMax(p.y);
    }
    constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle; the size is kept.
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }

    // Half-open: the min edges are inside, the max edges are not.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    constexpr bool Contains(const Vector2& point, bool allowInverse) const {
        return (allowInverse ? Normalized() : *this).Contains(point);
    }
    // True when the interiors intersect; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return Normalized().Overlaps(other.Normalized());
    }

    // The same area with non-negative width and height.
    constexpr Rect Normalized() const {
        Rect out = *this;
        if (out.width < 0.0f) {
            out.x += out.width;
            out.width = -out.width;
        }
        if (out.height < 0.0f) {
            out.y += out.height;
            out.height = -out.height;
        }
        return out;
    }

    // The point at normalised coordinates (0..1 across, clamped) inside the rectangle.
    constexpr Vector2 NormalizedToPoint(const Vector2& coordinates) const {
        return {math::Lerp(x, XMax(), coordinates.x), math::Lerp(y, YMax(), coordinates.y)};
    }
    // The normalised coordinates (clamped to 0..1) of a point.
    constexpr Vector2 PointToNormalized(const Vector2& point) const {
        return {math::InverseLerp(x, XMax(), point.x), math::InverseLerp(y, YMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    // "(x:0, y:0, width:10, height:5)" with FloatToText values.
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace platform
