/*
 * Turns stored numbers, slider values and indices into entries of the project's quality list,
 * which is read again on each call that needs it.
 */
#include "settings/detail/quality_index.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/functions.h"
#include "platform/render/quality_levels.h"

namespace settings::detail {

int QualityIndexInList(int stored, std::string_view key) {
    const int count = static_cast<int>(platform::QualityLevels::Names().size());
    // Must precede the clamp: with no levels its upper bound would be -1, below the lower bound 0,
    // which std::clamp does not allow.
    if (count <= 0) return 0;
    if (stored >= 0 && stored < count) return stored;
    // With 3 levels, a stored 5 becomes 2 and a stored -1 becomes 0.
    const int clamped = std::clamp(stored, 0, count - 1);
    platform::Log::Warning("The stored quality level " + std::to_string(stored) + " (\"" +
                           std::string(key) + "\") is not one of the project's " +
                           std::to_string(count) + " levels; level " + std::to_string(clamped) +
                           " is used.");
    return clamped;
}

int SliderLevel(float value) {
    return platform::math::RoundToInt(value);
}

std::string QualityName(int index) {
    const std::vector<std::string> names = platform::QualityLevels::Names();
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(index)];
}

}  // namespace settings::detail
