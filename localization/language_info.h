#pragma once

#include <string>

#include "localization/device_language.h"
#include "platform/core/reflection.h"

namespace localization {

// One active language as editing tools show it.
struct LanguageInfo {
    std::string name;  // the language's text form
    DeviceLanguage systemLanguage = DeviceLanguage::Afrikaans;

    static void Describe(platform::TypeBuilder& t) {
        t.Field("name", &LanguageInfo::name).Field("systemLanguage", &LanguageInfo::systemLanguage);
    }
    friend bool operator==(const LanguageInfo&, const LanguageInfo&) = default;
};

}  // namespace localization
