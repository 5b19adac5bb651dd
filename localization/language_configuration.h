#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localization/active_languages_set.h"
#include "localization/language.h"
#include "localization/language_info.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace localization {

// Language start-up. When created it loads the built-in asset "Active
// Languages", hands its languages (without duplicates) to the store and, on the
// very first start of the game, chooses the language: the device's system
// language when `automaticallySelect` is set and that language is active
// (English otherwise), or `defaultLanguage` as typed. The choice is made once
// per installation: the preference "config" remembers it. Creation runs before
// any component of the scene starts, so the scene's labels see the choice.
class LanguageConfiguration : public platform::Component {
  public:
    static constexpr std::string_view ACTIVE_LANGUAGES_ASSET = "Active Languages";
    static constexpr std::string_view CONFIG_PREFERENCE_KEY = "config";

    // Replaced at creation by the built-in asset "Active Languages".
    platform::Ref<ActiveLanguagesSet> activeLanguages;
    // Rebuilt by Validation for editing tools.
    std::vector<LanguageInfo> activeLanguagesListVisual;
    int defaultIndex = 0;              // not read by the game
    bool automaticallySelect = false;  // choose from the device's system language
    std::string defaultLanguage;       // stored when automaticallySelect is false
    bool boxBool = false;              // not read by the game

    void OnCreate() override;

    void SetLanguageForTheFirstTime();
    // For editing tools (for instance on the asset's change event): rebuilds the
    // list and its visual form from the asset and hands the list to the store.
    void Validation();

    // The active languages without duplicates, as handed to the store.
    const std::shared_ptr<Language::LanguageList>& ActiveLanguagesList() const {
        return activeLanguagesList_;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("activeLanguages", &LanguageConfiguration::activeLanguages)
            .Field("activeLanguagesListVisual", &LanguageConfiguration::activeLanguagesListVisual)
            .Field("defaultIndex", &LanguageConfiguration::defaultIndex)
            .Field("automaticallySelect", &LanguageConfiguration::automaticallySelect)
            .Field("defaultLanguage", &LanguageConfiguration::defaultLanguage)
            .Field("boxBool", &LanguageConfiguration::boxBool)
            .Operation("SetLanguageForTheFirstTime",
                       &LanguageConfiguration::SetLanguageForTheFirstTime)
            .Operation("Validation", &LanguageConfiguration::Validation);
    }

  private:
    std::shared_ptr<Language::LanguageList> activeLanguagesList_ =
        std::make_shared<Language::LanguageList>();
};

}  // namespace localization
