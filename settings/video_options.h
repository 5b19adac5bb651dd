#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/kits/post_processing_effect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/removable_object.h"
#include "settings/switch.h"

namespace settings {

// The options panel, first generation: a quality slider with the level's name,
// a switch that hides the decorative objects and a switch for the
// post-processing effects. Each enabling starts again from the stored values
// ("videoQuality", 2 when missing; "hideObjects" and "postProc", 0) and finds
// the decorative objects and effects that are active then; every change is
// applied at once, `OnSave` stores it and `OnCancel` puts back the stored one.
//
// Its slider and switch handlers are connected once, on the first enabling (a
// handler added at each enabling would be called once per addition).
class VideoOptions : public platform::Component {
  public:
    static constexpr std::string_view qualSection = "videoQuality";
    static constexpr std::string_view hideObjectsSection = "hideObjects";
    static constexpr std::string_view postProcSection = "postProc";
    static constexpr int DEFAULT_QUALITY = 2;

    platform::Ref<platform::Slider> qualitySlider;
    platform::Ref<platform::Text> qualityText;
    platform::Ref<Switch> hideSwitch;
    platform::Ref<Switch> postProcSwitch;

    void OnSave();
    void OnCancel();

    void OnEnable() override;

    // What is shown and applied now (tests, tools).
    int CurrentQual() const { return currentQual_; }
    bool HideObjects() const { return hideObjects_; }
    bool PostProc() const { return postProc_; }
    const std::vector<platform::Ref<RemovableObject>>& ObjectsToRemove() const {
        return objectsToRemove_;
    }
    const std::vector<platform::Ref<platform::PostProcessingEffect>>& PostProcessors() const {
        return postProcessors_;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("qualitySlider", &VideoOptions::qualitySlider)
            .Field("qualityText", &VideoOptions::qualityText)
            .Field("hideSwitch", &VideoOptions::hideSwitch)
            .Field("postProcSwitch", &VideoOptions::postProcSwitch)
            .Property("currentQual", &VideoOptions::CurrentQual)
            .Property("hideObjects", &VideoOptions::HideObjects)
            .Property("postProc", &VideoOptions::PostProc)
            .Operation("OnSave", &VideoOptions::OnSave)
            .Operation("OnCancel", &VideoOptions::OnCancel);
    }

  private:
    void LoadOptions();
    void InitSlider();
    void InitSwitch();
    void FindRemovableObjects();
    void DisplayQuality();
    void DisplayOptions();
    void OnQualitySliderValueChanged(float value);
    void OnHideSwitchStateChanged(bool hide);
    void OnPostProcSwitchStateChanged(bool on);

    int currentQual_ = DEFAULT_QUALITY;
    bool hideObjects_ = false;
    bool postProc_ = false;
    std::vector<platform::Ref<RemovableObject>> objectsToRemove_;
    std::vector<platform::Ref<platform::PostProcessingEffect>> postProcessors_;
    platform::ScopedConnection sliderConnection_;
    platform::ScopedConnection hideConnection_;
    platform::ScopedConnection postProcConnection_;
};

}  // namespace settings
