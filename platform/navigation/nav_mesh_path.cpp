/*
 * Sums corner-to-corner distances from index 1, so zero or one corner gives 0.
 */
#include "platform/navigation/nav_mesh_path.h"

namespace platform {

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace platform
