#pragma once

#include <string>
#include <string_view>

namespace settings::detail {

// A stored quality level brought into the project's list of levels: the list
// may have been shortened since the value was saved. A value outside it is
// logged once as a warning (naming the preference key) and clamped.
int QualityIndexInList(int stored, std::string_view key);

// The level a quality slider's value stands for: the nearest whole number, a
// half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
int SliderLevel(float value);

// The name of level `index`, or empty when the list has no such level.
std::string QualityName(int index);

}  // namespace settings::detail
