#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace settings {

// Applies the older stored graphics options (VexKeys) to the engine when it is
// created: quality level, listener volume, anisotropic filtering, anti-aliasing
// samples, vertical sync and bones per skinned vertex. A value outside its
// table leaves that setting as it is; a missing key counts as 0 (so a fresh
// install turns filtering, anti-aliasing and vertical sync off and uses one
// bone), except the quality level (the current one is set again) and the
// volume (left as it is).
class Vex_SceneOptions : public platform::Component {
  public:
    // Samples for the stored anti-aliasing index 0 to 3.
    static constexpr std::array<int, 4> ANTI_ALIASING_SAMPLES{0, 2, 4, 8};
    // Bones per skinned vertex for the stored blend-weight index 0 to 2.
    static constexpr std::array<int, 3> BLEND_WEIGHT_BONES{1, 2, 4};

    void GetInfoOptions();

    void OnCreate() override;

    static void Describe(platform::TypeBuilder& t) {
        t.Operation("GetInfoOptions", &Vex_SceneOptions::GetInfoOptions);
    }
};

}  // namespace settings
