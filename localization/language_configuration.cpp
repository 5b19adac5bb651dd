/*
 * Sets up the active languages for the text store and, on a first start, the language its lookups
 * use. Creation finds the asset, strips repeats from its list, hands the result to the store and
 * only then makes the first choice, which searches that same list. Validation redoes the list part
 * from the asset the component already references and leaves the stored language alone. Component
 * and store share one list object, and each run swaps in a new one instead of editing the old.
 */
#include "localization/language_configuration.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/storage/preference_store.h"

namespace localization {
namespace {

constexpr std::string_view SET_TO = "Default language is successfully set to ";
constexpr std::string_view SYSTEM_LANGUAGE_INACTIVE =
    "Couldn't load system language. Default language is set to English.";
constexpr std::string_view NO_ASSET =
    "Couldn't load the built-in asset 'Active Languages' as an ActiveLanguagesSet: no language "
    "is made active and the first-start language choice is left for a later start.";
constexpr std::string_view NO_ASSET_TO_VALIDATE =
    "LanguageConfiguration.Validation: there is no ActiveLanguagesSet in 'activeLanguages'; "
    "nothing was changed.";

// Each language at its first position.
std::shared_ptr<Language::LanguageList> WithoutDuplicates(const Language::LanguageList& list) {
    // A new list leaves the asset's own untouched: English, Russian, English becomes English,
    // Russian. The linear search keeps the order.
    auto result = std::make_shared<Language::LanguageList>();
    for (DeviceLanguage language : list)
        if (std::find(result->begin(), result->end(), language) == result->end())
            result->push_back(language);
    return result;
}

}  // namespace

void LanguageConfiguration::OnCreate() {
    const std::shared_ptr<ActiveLanguagesSet> asset =
        platform::Assets::Find<ActiveLanguagesSet>(ACTIVE_LANGUAGES_ASSET);
    if (asset == nullptr) {
        // Without the asset nothing can be chosen soundly: the store keeps its
        // list and the first-start choice waits, so that a fixed build still
        // makes it.
        platform::Log::Error(NO_ASSET, this);
        return;
    }
    activeLanguages = platform::Ref<ActiveLanguagesSet>(asset.get());
    activeLanguagesList_ = WithoutDuplicates(asset->activeLanguagesList);
    Language::SetActiveLanguagesList(activeLanguagesList_);
    SetLanguageForTheFirstTime();
}

void LanguageConfiguration::SetLanguageForTheFirstTime() {
    platform::PreferenceStore& preferences = platform::PreferenceStore::Current();
    // A missing preference reads as 0 and lets the choice go ahead; any other stored value ends it
    // here.
    if (preferences.GetInt(CONFIG_PREFERENCE_KEY, 0) != 0) return;

    std::string choice;
    if (automaticallySelect) {
        const DeviceLanguage system =
            FromSystemLanguage(platform::Application::GetSystemLanguage());
        // Before a list has been loaded this searches the initial empty one, so the choice falls
        // to English.
        if (std::find(activeLanguagesList_->begin(), activeLanguagesList_->end(), system) !=
            activeLanguagesList_->end()) {
            choice = ToString(system);
            platform::Log::Info(std::string(SET_TO) + choice + ".", this);
        } else {
            platform::Log::Info(SYSTEM_LANGUAGE_INACTIVE, this);
            choice = "English";
        }
    } else {
        platform::Log::Info(std::string(SET_TO) + defaultLanguage + ".", this);
        choice = defaultLanguage;
    }
    Language::SetLanguage(choice);
    // Marked only after the language is stored, so the mark never precedes a choice.
    preferences.SetInt(CONFIG_PREFERENCE_KEY, 1);
}

void LanguageConfiguration::Validation() {
    const ActiveLanguagesSet* asset = activeLanguages.TryGet();
    if (asset == nullptr) {
        platform::Log::Error(NO_ASSET_TO_VALIDATE, this);
        return;
    }
    activeLanguagesList_ = WithoutDuplicates(asset->activeLanguagesList);
    // Emptied first, or a repeated run would append the same entries again.
    activeLanguagesListVisual.clear();
    for (DeviceLanguage language : *activeLanguagesList_)
        activeLanguagesListVisual.push_back(
            LanguageInfo{std::string(ToString(language)), language});
    Language::SetActiveLanguagesList(activeLanguagesList_);
}

}  // namespace localization
