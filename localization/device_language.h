#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/reflection.h"

namespace localization {

// The languages as the platform reports the device's system language. The
// value names are persisted: they are the language names of the language file
// and the value stored under the preference "lang", so neither the names nor
// the order may change.
enum class DeviceLanguage : std::uint8_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

inline constexpr std::size_t DEVICE_LANGUAGE_COUNT = 43;

// The text form: exactly the value's name ("English", "SerboCroatian"); empty
// for a number that names no value.
std::string_view ToString(DeviceLanguage language);
// The value whose text form is `name`; false (and `out` unchanged) when none is.
bool DeviceLanguageFromName(std::string_view name, DeviceLanguage& out);
// The device's system language as the platform reports it.
DeviceLanguage FromSystemLanguage(platform::PlatformLanguage language);

}  // namespace localization

// Content names the languages by their text forms.
template <>
struct platform::EnumNames<localization::DeviceLanguage> {
    using L = localization::DeviceLanguage;
    static constexpr std::array<std::pair<L, std::string_view>, localization::DEVICE_LANGUAGE_COUNT>
        entries{{{L::Afrikaans, "Afrikaans"},
                 {L::Arabic, "Arabic"},
                 {L::Basque, "Basque"},
                 {L::Belarusian, "Belarusian"},
                 {L::Bulgarian, "Bulgarian"},
                 {L::Catalan, "Catalan"},
                 {L::Chinese, "Chinese"},
                 {L::Czech, "Czech"},
                 {L::Danish, "Danish"},
                 {L::Dutch, "Dutch"},
                 {L::English, "English"},
                 {L::Estonian, "Estonian"},
                 {L::Faroese, "Faroese"},
                 {L::Finnish, "Finnish"},
                 {L::French, "French"},
                 {L::German, "German"},
                 {L::Greek, "Greek"},
                 {L::Hebrew, "Hebrew"},
                 {L::Hungarian, "Hungarian"},
                 {L::Icelandic, "Icelandic"},
                 {L::Indonesian, "Indonesian"},
                 {L::Italian, "Italian"},
                 {L::Japanese, "Japanese"},
                 {L::Korean, "Korean"},
                 {L::Latvian, "Latvian"},
                 {L::Lithuanian, "Lithuanian"},
                 {L::Norwegian, "Norwegian"},
                 {L::Polish, "Polish"},
                 {L::Portuguese, "Portuguese"},
                 {L::Romanian, "Romanian"},
                 {L::Russian, "Russian"},
                 {L::SerboCroatian, "SerboCroatian"},
                 {L::Slovak, "Slovak"},
                 {L::Slovenian, "Slovenian"},
                 {L::Spanish, "Spanish"},
                 {L::Swedish, "Swedish"},
                 {L::Thai, "Thai"},
                 {L::Turkish, "Turkish"},
                 {L::Ukrainian, "Ukrainian"},
                 {L::Vietnamese, "Vietnamese"},
                 {L::ChineseSimplified, "ChineseSimplified"},
                 {L::ChineseTraditional, "ChineseTraditional"},
                 {L::Unknown, "Unknown"}}};
};
