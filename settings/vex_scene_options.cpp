/*
 * Reads the stored graphics options and pushes them to the engine at creation, or again whenever
 * GetInfoOptions is called. It first reads the integer options, then applies each one that passes
 * its range check.
 */
#include "settings/vex_scene_options.h"

#include "platform/render/audio_listener.h"
#include "platform/render/quality_levels.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/quality_index.h"
#include "settings/vex_keys.h"

namespace settings {

void Vex_SceneOptions::OnCreate() {
    GetInfoOptions();
}

void Vex_SceneOptions::GetInfoOptions() {
    const platform::PreferenceStore& store = platform::PreferenceStore::Current();
    // The level goes through QualityIndexInList only when it comes from the store; the fallback is
    // the engine's own current level.
    const int quality =
        store.HasKey(VexKeys::Quality)
            ? detail::QualityIndexInList(store.GetInt(VexKeys::Quality), VexKeys::Quality)
            : platform::QualityLevels::GetQualityLevel();
    const int anisotropic = store.GetInt(VexKeys::AnisoStropic, 0);
    const int antiAliasing = store.GetInt(VexKeys::AntiAliasing, 0);
    const int blendWeight = store.GetInt(VexKeys::BlendWeight, 0);
    const int vSync = store.GetInt(VexKeys::VSync, 0);

    if (store.HasKey(VexKeys::Volumen))
        platform::AudioListener::SetVolume(store.GetFloat(VexKeys::Volumen));
    // Set before the individual settings below, so that they are applied on top of the chosen
    // level.
    platform::QualityLevels::SetQualityLevel(quality);
    if (anisotropic >= 0 && anisotropic <= 2)
        platform::QualityLevels::SetAnisotropicFiltering(
            static_cast<platform::AnisotropicMode>(anisotropic));
    // The check keeps the index inside the table: a stored 2 gives 4 samples, while 4 or -1
    // changes nothing.
    if (antiAliasing >= 0 && antiAliasing < static_cast<int>(ANTI_ALIASING_SAMPLES.size()))
        platform::QualityLevels::SetAntiAliasing(
            ANTI_ALIASING_SAMPLES[static_cast<std::size_t>(antiAliasing)]);
    if (vSync >= 0 && vSync <= 2) platform::QualityLevels::SetVSyncCount(vSync);
    if (blendWeight >= 0 && blendWeight < static_cast<int>(BLEND_WEIGHT_BONES.size()))
        platform::QualityLevels::SetBonesPerVertex(
            BLEND_WEIGHT_BONES[static_cast<std::size_t>(blendWeight)]);
}

}  // namespace settings
