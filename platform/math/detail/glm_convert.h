#pragma once

// Conversions between the public math types and glm, for our .cpp files only:
// glm stays out of every public header. Both sides store matrices column by
// column, and glm's rotation algebra (matrix <-> quaternion) is the same
// formula in a left-handed space, so only the component order needs care.

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/matrix4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform::detail {

inline glm::dvec3 ToGlmD(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromGlm(const glm::dvec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Built member by member: glm's constructor takes w first.
inline Quaternion FromGlm(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

inline glm::dmat4 ToGlmD(const Matrix4& m) {
    glm::dmat4 out(0.0);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            out[col][row] = static_cast<double>(m(row, col));
        }
    }
    return out;
}

inline Matrix4 FromGlm(const glm::dmat4& m) {
    Matrix4 out = Matrix4::Zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            out(row, col) = static_cast<float>(m[col][row]);
        }
    }
    return out;
}

}  // namespace platform::detail
