#pragma once
// Conversions and broadphase helpers shared by the Box2D side's sources
// (world, step, queries). Private to platform/physics/box2d/.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigid_body_2d.h"

namespace platform::detail::box2d {

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(const Vector2& v) {
    return Finite(v.x) && Finite(v.y);
}
inline bool Finite(const Vector3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(const Quaternion& q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}
inline bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The turn about z of a rotation: the angle of its right axis in the x-y plane.
inline float AngleAboutZ(const Quaternion& rotation) {
    const Vector3 right = rotation * Vector3::Right();
    return std::atan2(right.y, right.x);
}

inline b2Vec2 ToB2(const Vector2& v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

inline bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// Collects the fixtures of the broadphase proxies whose boxes meet an AABB.
template <class F>
struct QueryCollector {
    const b2BroadPhase* broadPhase;
    F visit;
    bool QueryCallback(std::int32_t proxyId) {
        auto* fp = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        visit(*fp->fixture);
        return true;
    }
};

}  // namespace platform::detail::box2d
