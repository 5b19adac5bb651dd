#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace localization::detail {

// The text a localized label shows for `key`: found and not empty. Otherwise
// none, after the error line of a missing key (a language file that could not
// be read was already reported by the store); the label then keeps its text.
std::optional<std::string> LabelText(const platform::Component& label, std::string_view key);

// The error for a localized label whose entity lacks the label it fills.
void ReportMissingLabel(const platform::Component& label, std::string_view labelType,
                        std::string_view key);

}  // namespace localization::detail
