/*
 * Cycles the stored language and reloads the scene to show it. OnStart builds the list of names,
 * fills the label and finds the current position; the buttons then move that position and hand
 * over to ShowAndReload. The choice survives the reload through Language, not through this
 * component's fields.
 */
#include "localization/demo_scene_language_options.h"

#include <algorithm>

#include "localization/language.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace localization {

void DemoScene_LanguageOptions::OnStart() {
    languages_.clear();
    for (DeviceLanguage language : *Language::GetActiveLanguagesList())
        languages_.emplace_back(ToString(language));

    const platform::Transform* child = GetTransform().Find(LANGUAGE_TEXT_CHILD);
    languageText_ = child != nullptr ? child->GetEntity().GetComponent<platform::Text>() : nullptr;
    const std::string current = Language::GetLanguage();
    // A missing label is only reported; the position is still worked out below, so the buttons
    // keep working.
    if (languageText_) {
        languageText_->text = current;
    } else {
        platform::Log::Error("DemoScene_LanguageOptions on '" + GetEntity().Name() +
                                 "' has no child 'Language Text' with a text label; the language "
                                 "name is not shown.",
                             this);
    }

    // The stored language may not be among the active ones; -1 then marks that no entry is
    // selected.
    const auto found = std::find(languages_.begin(), languages_.end(), current);
    index_ = found != languages_.end() ? static_cast<int>(found - languages_.begin()) : -1;
}

void DemoScene_LanguageOptions::LeftButtonPressed() {
    if (languages_.empty()) return;  // no position to move to
    const int last = static_cast<int>(languages_.size()) - 1;
    // Both 0 and -1 lead to the last entry. With three languages, 0 becomes 2 and 2 becomes 1.
    index_ = index_ <= 0 ? last : index_ - 1;
    ShowAndReload(/*writeLabel=*/true);
}

void DemoScene_LanguageOptions::RightButtonPressed() {
    if (languages_.empty()) return;
    const int last = static_cast<int>(languages_.size()) - 1;
    // From -1 this gives 0, the first entry; with three languages, 2 wraps to 0.
    index_ = index_ >= last ? 0 : index_ + 1;
    // The reload rebuilds the label, so it is not written here.
    ShowAndReload(/*writeLabel=*/false);
}

// Needs a valid `index_`: both callers return early on an empty list and leave the index within 0
// to size - 1, which also rules out -1 in the cast below.
void DemoScene_LanguageOptions::ShowAndReload(bool writeLabel) {
    const std::string& language = languages_[static_cast<std::size_t>(index_)];
    // The choice must be stored before the scene loads, because the starting labels read it.
    Language::SetLanguage(language);
    if (writeLabel && languageText_) languageText_->text = language;
    platform::World& world = GetWorld();
    world.LoadScene(world.ActiveScene().buildIndex);
}

}  // namespace localization
