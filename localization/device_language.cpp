/*
 * Converts languages between value, name and platform number. Two of the conversions rely on
 * numbering alone: ToString uses the value as an index into the name table, and FromSystemLanguage
 * carries the platform's number over unchanged. The compile-time checks guard both assumptions.
 */
#include "localization/device_language.h"

namespace localization {
namespace {

using Names = platform::EnumNames<DeviceLanguage>;

// The table lists the values in order, so a value's number is its index.
constexpr bool InValueOrder() {
    for (std::size_t i = 0; i < Names::entries.size(); ++i)
        if (static_cast<std::size_t>(Names::entries[i].first) != i) return false;
    return true;
}
// Stops the build when an entry is out of place, for example Czech (7) at index 8; ToString would
// otherwise return another language's name.
static_assert(InValueOrder());

// The platform reports the same languages in the same order.
static_assert(static_cast<int>(platform::PlatformLanguage::English) ==
              static_cast<int>(DeviceLanguage::English));
// The checks sample points along the list: a value inserted in only one of the enums shifts those
// after it, so a later check fails.
static_assert(static_cast<int>(platform::PlatformLanguage::Hungarian) ==
              static_cast<int>(DeviceLanguage::Hungarian));
static_assert(static_cast<int>(platform::PlatformLanguage::Russian) ==
              static_cast<int>(DeviceLanguage::Russian));
static_assert(static_cast<int>(platform::PlatformLanguage::ChineseSimplified) ==
              static_cast<int>(DeviceLanguage::ChineseSimplified));
// Unknown is the last value, 42, so this check catches a shift anywhere before it.
static_assert(static_cast<int>(platform::PlatformLanguage::Unknown) ==
              static_cast<int>(DeviceLanguage::Unknown));

}  // namespace

// The range check covers numbers cast from outside the enum: 43 or more gives an empty view. The
// other views point into the static table and stay valid.
std::string_view ToString(DeviceLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < Names::entries.size() ? Names::entries[index].second : std::string_view();
}

bool DeviceLanguageFromName(std::string_view name, DeviceLanguage& out) {
    return platform::EnumFromName(name, out);
}

// A platform number outside 0 to 42 becomes Unknown; a negative one turns into a huge index and
// ends there too.
DeviceLanguage FromSystemLanguage(platform::PlatformLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < DEVICE_LANGUAGE_COUNT ? static_cast<DeviceLanguage>(index)
                                         : DeviceLanguage::Unknown;
}

}  // namespace localization
