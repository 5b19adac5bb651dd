#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"
#include "platform/render/texture2d.h"

namespace settings {

// A full-screen black overlay whose opacity is `fadeBalance` (below 0
// transparent, above 1 opaque), drawn at GUI depth -2 in front of the GUI. The
// scene or other code starts a fade by setting the public fields; the state
// changes by itself only into InEnd (balance above `fromInDelay` + 1) or
// OutEnd (below -`fromOutDelay`). The balance starts at `fromInDelay` + 1: with the defaults it
// starts fully black and stays so.
class ScreenFader1 : public platform::Component {
  public:
    enum class FadeState : std::uint8_t { In = 0, Out = 1, Stop = 2, InEnd = 3, OutEnd = 4 };

    float fadeBalance = 0.0f;  // set at creation
    FadeState fadeState = FadeState::In;
    float fadeSpeed = 0.0f;     // balance change per second while fading
    float fromInDelay = 0.0f;   // hold at full black: how far above 1 the balance may rise
    float fromOutDelay = 0.0f;  // hold at full transparency: how far below 0 it may fall

    void OnCreate() override;
    void OnUpdate() override;
    void OnGui() override;

    // The colour the overlay is drawn in (its alpha trails the balance by a frame).
    const platform::Color& FadeColor() const { return fadeColor_; }
    const platform::Texture2D* ColorTexture() const { return colorTexture_.get(); }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("fadeBalance", &ScreenFader1::fadeBalance)
            .Field("fadeState", &ScreenFader1::fadeState)
            .Field("fadeSpeed", &ScreenFader1::fadeSpeed)
            .Field("fromInDelay", &ScreenFader1::fromInDelay)
            .Field("fromOutDelay", &ScreenFader1::fromOutDelay);
    }

  private:
    std::unique_ptr<platform::Texture2D> colorTexture_;
    platform::Color fadeColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace settings

template <>
struct platform::EnumNames<settings::ScreenFader1::FadeState> {
    using FadeState = settings::ScreenFader1::FadeState;
    static constexpr std::array<std::pair<FadeState, std::string_view>, 5> entries{{
        {FadeState::In, "In"},
        {FadeState::Out, "Out"},
        {FadeState::Stop, "Stop"},
        {FadeState::InEnd, "InEnd"},
        {FadeState::OutEnd, "OutEnd"},
    }};
};
