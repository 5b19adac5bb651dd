#pragma once
// Conversions between our math types and Bullet's (single precision both, the
// same quaternion convention), and the exact comparisons the change tracking
// needs (our operator== is approximate).

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Beyond this a coordinate is treated like an infinite one: the broadphase and
// the exact tests square distances.
inline constexpr float COORDINATE_LIMIT = 1e15f;

inline bool Placeable(const Vector3& v) {
    return Finite(v) && std::fabs(v.x) <= COORDINATE_LIMIT && std::fabs(v.y) <= COORDINATE_LIMIT &&
           std::fabs(v.z) <= COORDINATE_LIMIT;
}

inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
inline float MaxAbs(const Vector3& v) {
    return math::Max(std::fabs(v.x), math::Max(std::fabs(v.y), std::fabs(v.z)));
}

}  // namespace platform::detail
