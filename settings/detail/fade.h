#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/texture2d.h"

namespace settings::detail {

// The fade shared by both fader generations, whose FadeState enumerations have
// the same values: In 0, Out 1, Stop 2, InEnd 3, OutEnd 4.
//
// One frame's step. The drawn alpha takes the balance before the step, so the
// overlay trails the balance by one frame; the clamps act on the frame after
// the balance crossed a limit.
template <class FadeState>
void StepFade(float& balance, FadeState& state, platform::Color& color, float deltaTime,
              float speed, float fromInDelay, float fromOutDelay) {
    color.a = balance;
    if (balance > fromInDelay + 1.0f) {
        balance = fromInDelay + 1.0f;
        state = FadeState::InEnd;
    }
    if (balance < -fromOutDelay) {
        balance = -fromOutDelay;
        state = FadeState::OutEnd;
        return;
    }
    switch (state) {
        case FadeState::In:
            balance += deltaTime * speed;
            break;
        case FadeState::Out:
            balance -= deltaTime * speed;
            break;
        case FadeState::Stop:
            break;
        case FadeState::InEnd:
            balance = fromInDelay + 1.0f;
            break;
        case FadeState::OutEnd:
            balance = -fromOutDelay;
            break;
    }
}

// The 1 x 1 opaque black texture, uploaded.
std::unique_ptr<platform::Texture2D> MakeBlackTexture(const char* name);

// Draws `texture` over the whole screen at GUI depth -2 in `color`.
void DrawFade(platform::Texture2D* texture, const platform::Color& color);

}  // namespace settings::detail
