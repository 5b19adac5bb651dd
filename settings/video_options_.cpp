/*
 * Runs an options panel that applies quality itself and leaves object hiding to the MorselRemover_
 * singleton. Start loads the stored values into the members and widgets, and later changes are
 * applied at once but stored only by OnSave. OnSave and OnClose both end by asking the Menu_
 * singleton for the main menu.
 */
#include "settings/video_options_.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/quality_levels.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/quality_index.h"
#include "settings/menu_.h"
#include "settings/morsel_remover_.h"

namespace settings {

int VideoOptions_::StoredQuality() const {
    // A missing key counts as level 0, unlike in VideoOptions, which falls back to 2.
    return detail::QualityIndexInList(platform::PreferenceStore::Current().GetInt(qualSection, 0),
                                      qualSection);
}

void VideoOptions_::OnStart() {
    // Must precede InitSlider, which shows and applies this member.
    currentQual_ = StoredQuality();
    InitSlider();
    hideObjects_ = platform::PreferenceStore::Current().GetInt(hideObjectsSection, 0) > 0;
    // Called directly because SetStartState below raises no event. If the remover has not started
    // yet this has no effect, and its own start applies the stored option.
    OnHideObjectsStateChanged(hideObjects_);
    if (Switch* hide = hideSwitch.TryGet()) hide->SetStartState(hideObjects_);
}

void VideoOptions_::InitSlider() {
    if (platform::Slider* slider = qualitySlider.TryGet()) {
        slider->SetMaxValue(static_cast<float>(platform::QualityLevels::Names().size()) - 1.0f);
        if (!sliderConnection_.Connected())
            sliderConnection_ = slider->onValueChanged.Subscribe(
                *this, &VideoOptions_::OnQualitySliderValueChanged);
        slider->SetValue(static_cast<float>(currentQual_));
    }
    DisplayQuality();
}

void VideoOptions_::DisplayQuality() {
    if (platform::Text* text = qualityText.TryGet()) text->text = detail::QualityName(currentQual_);
    platform::QualityLevels::SetQualityLevel(currentQual_);
}

void VideoOptions_::OnQualitySliderValueChanged(float value) {
    const int level = detail::SliderLevel(value);
    if (level == currentQual_) return;
    currentQual_ = level;
    platform::Log::Info(std::to_string(level), this);
    DisplayQuality();
}

void VideoOptions_::OnHideObjectsStateChanged(bool hide) {
    hideObjects_ = hide;
    if (MorselRemover_* remover = MorselRemover_::Instance()) {
        if (hide)
            remover->SetObjectsNotActive();
        else
            remover->SetObjectsActive();
    }
}

void VideoOptions_::OnSave() {
    platform::PreferenceStore& store = platform::PreferenceStore::Current();
    store.SetInt(qualSection, currentQual_);
    store.SetInt(hideObjectsSection, hideObjects_ ? 1 : 0);
    // Without a Menu_ the values are still stored, but no panel change is requested.
    if (Menu_* menu = Menu_::Instance()) menu->GoMainMenu();
}

void VideoOptions_::OnClose() {
    // Drops unsaved changes by reading the store again, before the slider is set, so that its
    // handler sees an unchanged level.
    currentQual_ = StoredQuality();
    hideObjects_ = platform::PreferenceStore::Current().GetInt(hideObjectsSection, 0) > 0;
    OnHideObjectsStateChanged(hideObjects_);
    if (Switch* hide = hideSwitch.TryGet()) hide->SetStartState(hideObjects_);
    if (platform::Slider* slider = qualitySlider.TryGet())
        slider->SetValue(static_cast<float>(currentQual_));
    DisplayQuality();
    if (Menu_* menu = Menu_::Instance()) menu->GoMainMenu();
}

}  // namespace settings
