#pragma once
// Reasons an input event is refused, shared by the code builder and the JSON
// reader so that both say the same thing.

#include <string_view>

namespace platform::detail {

inline constexpr std::string_view FAULT_FRAME = "frames count from 1";
inline constexpr std::string_view FAULT_KEY = "the event names no key";
inline constexpr std::string_view FAULT_BUTTON = "mouse buttons are 0 to 6";
inline constexpr std::string_view FAULT_FINGER = "finger ids are 0 or more";
inline constexpr std::string_view FAULT_POSITION = "a position needs two finite numbers";
inline constexpr std::string_view FAULT_MISSING_POSITION = "the event needs a position";
inline constexpr std::string_view FAULT_AXIS_NAME = "an axis needs a name";
inline constexpr std::string_view FAULT_AXIS_VALUE = "axis values are within [-1, 1]";

}  // namespace platform::detail
