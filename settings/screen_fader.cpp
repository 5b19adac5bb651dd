/*
 * Steps a fade on each update and draws its current colour over the screen in the GUI pass.
 */
#include "settings/screen_fader.h"

#include "platform/core/world.h"
#include "settings/detail/fade.h"

namespace settings {

void ScreenFader::OnCreate() {
    colorTexture_ = detail::MakeBlackTexture("ScreenFader");
    // A `fromInDelay` of 0.5 starts the balance at 0.5.
    fadeBalance = fromInDelay;
}

void ScreenFader::OnUpdate() {
    detail::StepFade(fadeBalance, fadeState, fadeColor_, GetWorld().GetTime().DeltaTime(),
                     fadeSpeed, fromInDelay, fromOutDelay);
}

void ScreenFader::OnGui() {
    detail::DrawFade(colorTexture_.get(), fadeColor_);
}

}  // namespace settings
