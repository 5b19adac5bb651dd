/*
 * Steps a fade on each update and draws its colour in the GUI pass.
 */
#include "settings/screen_fader1.h"

#include "platform/core/world.h"
#include "settings/detail/fade.h"

namespace settings {

void ScreenFader1::OnCreate() {
    colorTexture_ = detail::MakeBlackTexture("ScreenFader1");
    // With `fromInDelay` 0.5 the balance starts at 1.5, the edge of its hold.
    fadeBalance = fromInDelay + 1.0f;
}

void ScreenFader1::OnUpdate() {
    detail::StepFade(fadeBalance, fadeState, fadeColor_, GetWorld().GetTime().DeltaTime(),
                     fadeSpeed, fromInDelay, fromOutDelay);
}

void ScreenFader1::OnGui() {
    detail::DrawFade(colorTexture_.get(), fadeColor_);
}

}  // namespace settings
