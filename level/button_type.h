/*
 * Numbers the dashboard button actions and pairs each with its text name through
 * platform::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/reflection.h"

namespace level {

// What a dashboard button does to the tanks of the scene.
enum class ButtonType {
    Fire = 0,
    Start = 1,
    Headlights = 2,
    ChangeCamera = 3,
    ChangeAmmunation = 4,
};

}  // namespace level

template <>
struct platform::EnumNames<level::ButtonType> {
    // A new enumerator needs an entry here and a larger array size; a size above the number of
    // entries would leave value-initialized pairs with empty names.
    static constexpr std::array<std::pair<level::ButtonType, std::string_view>, 5> entries{{
        {level::ButtonType::Fire, "Fire"},
        {level::ButtonType::Start, "Start"},
        {level::ButtonType::Headlights, "Headlights"},
        {level::ButtonType::ChangeCamera, "ChangeCamera"},
        {level::ButtonType::ChangeAmmunation, "ChangeAmmunation"},
    }};
};
