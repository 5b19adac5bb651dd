/*
 * Runs an options panel whose three members for quality, hiding and post-processing are the
 * working copy of the stored preferences. Enabling loads them, sets up the widgets, searches the
 * world and applies the result. Widget events then change one member and go through
 * DisplayQuality, which applies all three. The store is written only by OnSave, so OnCancel can go
 * back by loading again.
 */
#include "settings/video_options.h"

#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/quality_levels.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/quality_index.h"
#include "settings/detail/removable_search.h"

namespace settings {

void VideoOptions::OnEnable() {
    LoadOptions();
    InitSlider();
    InitSwitch();
    FindRemovableObjects();
    // Comes last because it needs the loaded options and the lists filled by FindRemovableObjects.
    DisplayQuality();
}

void VideoOptions::LoadOptions() {
    const platform::PreferenceStore& store = platform::PreferenceStore::Current();
    currentQual_ =
        detail::QualityIndexInList(store.GetInt(qualSection, DEFAULT_QUALITY), qualSection);
    // Any value above 0 means on; zero, a negative number or a missing key means off.
    hideObjects_ = store.GetInt(hideObjectsSection, 0) > 0;
    postProc_ = store.GetInt(postProcSection, 0) > 0;
}

void VideoOptions::InitSlider() {
    platform::Slider* slider = qualitySlider.TryGet();
    if (slider == nullptr) return;
    // The slider's value is a level index, so six levels give a maximum of 5. The range is set
    // before the value, which may lie beyond the old maximum.
    slider->SetMaxValue(static_cast<float>(platform::QualityLevels::Names().size()) - 1.0f);
    if (!sliderConnection_.Connected())
        sliderConnection_ =
            slider->onValueChanged.Subscribe(*this, &VideoOptions::OnQualitySliderValueChanged);
    slider->SetValue(static_cast<float>(currentQual_));
}

void VideoOptions::InitSwitch() {
    if (Switch* hide = hideSwitch.TryGet()) {
        // Raises no StateChanged, so filling in the widget does not run the handler.
        hide->SetStartState(hideObjects_);
        if (!hideConnection_.Connected())
            hideConnection_ =
                hide->StateChanged.Subscribe(*this, &VideoOptions::OnHideSwitchStateChanged);
    }
    if (Switch* post = postProcSwitch.TryGet()) {
        post->SetStartState(postProc_);
        if (!postProcConnection_.Connected())
            postProcConnection_ =
                post->StateChanged.Subscribe(*this, &VideoOptions::OnPostProcSwitchStateChanged);
    }
}

void VideoOptions::FindRemovableObjects() {
    objectsToRemove_ = detail::FindRemovableObjects(GetWorld());
    const auto effects = GetWorld().FindAll<platform::PostProcessingEffect>();
    postProcessors_.assign(effects.begin(), effects.end());
}

void VideoOptions::DisplayQuality() {
    if (platform::Text* text = qualityText.TryGet()) text->text = detail::QualityName(currentQual_);
    if (platform::QualityLevels::GetQualityLevel() != currentQual_)
        platform::QualityLevels::SetQualityLevel(currentQual_);
    // The flag is inverted: `hideObjects_` true makes the entities inactive.
    detail::SetEntitiesActive(objectsToRemove_, !hideObjects_);
    // An effect may have gone since the search, so each reference is resolved again before use.
    for (const auto& effect : postProcessors_)
        if (platform::PostProcessingEffect* live = effect.TryGet()) live->SetEnabled(postProc_);
}

void VideoOptions::DisplayOptions() {
    if (Switch* hide = hideSwitch.TryGet()) hide->SetStartState(hideObjects_);
    if (Switch* post = postProcSwitch.TryGet()) post->SetStartState(postProc_);
    if (platform::Slider* slider = qualitySlider.TryGet())
        slider->SetValue(static_cast<float>(currentQual_));
}

void VideoOptions::OnQualitySliderValueChanged(float value) {
    const int level = detail::SliderLevel(value);
    // Ends events that report the level already held, including any caused by setting the slider
    // from code.
    if (level == currentQual_) return;
    currentQual_ = level;
    platform::Log::Info(std::to_string(level), this);
    DisplayQuality();
}

void VideoOptions::OnHideSwitchStateChanged(bool hide) {
    hideObjects_ = hide;
    DisplayQuality();
}

void VideoOptions::OnPostProcSwitchStateChanged(bool on) {
    postProc_ = on;
    DisplayQuality();
}

void VideoOptions::OnSave() {
    platform::PreferenceStore& store = platform::PreferenceStore::Current();
    store.SetInt(qualSection, currentQual_);
    store.SetInt(hideObjectsSection, hideObjects_ ? 1 : 0);
    store.SetInt(postProcSection, postProc_ ? 1 : 0);
}

void VideoOptions::OnCancel() {
    // The members are reloaded before the widgets move. With 1 stored and 3 shown, `currentQual_`
    // is 1 by the time the slider is set to 1, so its handler has nothing to do.
    LoadOptions();
    DisplayQuality();
    DisplayOptions();
}

}  // namespace settings
