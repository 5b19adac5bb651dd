#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"

namespace localization {

// The language picker: a left and a right button cycle through the active
// languages (wrapping around at both ends), store the new choice and reload the
// scene, so that every label shows the new language. The language name shows
// in the text label of the child entity "Language Text". With no active
// language the buttons change nothing.
class DemoScene_LanguageOptions : public platform::Component {
  public:
    static constexpr std::string_view LANGUAGE_TEXT_CHILD = "Language Text";

    void OnStart() override;

    void LeftButtonPressed();
    void RightButtonPressed();

    // The active languages' text forms and the position of the shown one (-1
    // when the stored language is not among them), for tools and tests.
    const std::vector<std::string>& Languages() const { return languages_; }
    int Index() const { return index_; }

    static void Describe(platform::TypeBuilder& t) {
        t.Operation("LeftButtonPressed", &DemoScene_LanguageOptions::LeftButtonPressed)
            .Operation("RightButtonPressed", &DemoScene_LanguageOptions::RightButtonPressed);
    }

  private:
    void ShowAndReload(bool writeLabel);

    std::vector<std::string> languages_;
    int index_ = -1;
    platform::Ref<platform::Text> languageText_;
};

}  // namespace localization
