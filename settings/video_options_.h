#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/switch.h"

namespace settings {

// The options panel, second generation: a quality slider with the level's name
// and a hide switch. It sets itself up once, when it starts, from the stored
// values ("videoQuality" and "hideObjects", 0 when missing); hiding goes
// through the MorselRemover_ singleton. `OnSave` stores both values and
// `OnClose` puts back the stored ones; both then return to the main menu
// through the Menu_ singleton. The scene binds the hide switch's StateChanged
// to `OnHideObjectsStateChanged`; the panel connects only its slider.
class VideoOptions_ : public platform::Component {
  public:
    static constexpr std::string_view qualSection = "videoQuality";
    static constexpr std::string_view hideObjectsSection = "hideObjects";

    platform::Ref<platform::Slider> qualitySlider;
    platform::Ref<platform::Text> qualityText;
    platform::Ref<Switch> hideSwitch;

    void OnSave();
    void OnClose();
    void OnHideObjectsStateChanged(bool hide);

    void OnStart() override;

    int CurrentQual() const { return currentQual_; }
    bool HideObjects() const { return hideObjects_; }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("qualitySlider", &VideoOptions_::qualitySlider)
            .Field("qualityText", &VideoOptions_::qualityText)
            .Field("hideSwitch", &VideoOptions_::hideSwitch)
            .Property("currentQual", &VideoOptions_::CurrentQual)
            .Property("hideObjects", &VideoOptions_::HideObjects)
            .Operation("OnSave", &VideoOptions_::OnSave)
            .Operation("OnClose", &VideoOptions_::OnClose)
            .Operation("OnHideObjectsStateChanged", &VideoOptions_::OnHideObjectsStateChanged);
    }

  private:
    void InitSlider();
    void DisplayQuality();
    void OnQualitySliderValueChanged(float value);
    int StoredQuality() const;

    int currentQual_ = 0;
    bool hideObjects_ = false;
    platform::ScopedConnection sliderConnection_;
};

}  // namespace settings
