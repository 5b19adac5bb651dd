#pragma once

#include "platform/math/vector3.h"

namespace platform {

// An axis-aligned box: its centre and its full size along each axis.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Vector3 Extents() const { return size * 0.5f; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }
    // Faces included.
    constexpr bool Contains(const Vector3& point) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
    // Grows the box to hold the point.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        center = (min + max) * 0.5f;
        size = max - min;
    }
};

}  // namespace platform
