#pragma once

#include <string_view>

namespace settings {

// Preference keys of the older set of graphics options, written by an options
// screen outside this game. Vex_SceneOptions reads the first six; the last two
// are kept for that screen and read by nothing here.
struct VexKeys {
    static constexpr std::string_view Quality = "VexQuality";
    static constexpr std::string_view AnisoStropic = "VexAnisoStropic";
    static constexpr std::string_view AntiAliasing = "VexAntiAliasing";
    static constexpr std::string_view VSync = "VexVSync";
    static constexpr std::string_view BlendWeight = "VexBlendWeight";
    static constexpr std::string_view Volumen = "VexVolumen";
    static constexpr std::string_view Resolution = "VexResolution";
    static constexpr std::string_view FullScreen = "VexFullScreen";
};

}  // namespace settings
