/*
 * Makes a one-pixel black texture and stretches it over the screen; the alpha of the colour passed
 * in decides how far the scene is covered.
 */
#include "settings/detail/fade.h"

#include "platform/render/gui.h"
#include "platform/render/screen.h"

namespace settings::detail {

namespace {
constexpr int FADE_DEPTH = -2;
}

std::unique_ptr<platform::Texture2D> MakeBlackTexture(const char* name) {
    auto texture = std::make_unique<platform::Texture2D>(1, 1, name);
    texture->SetPixel(0, 0, platform::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Apply follows SetPixel so that the upload contains the black pixel.
    texture->Apply();
    return texture;
}

void DrawFade(platform::Texture2D* texture, const platform::Color& color) {
    if (texture == nullptr) return;
    const int width = platform::Screen::Width();
    const int height = platform::Screen::Height();
    if (width <= 0 || height <= 0) return;  // no screen to cover
    // Depth and colour are set before the draw that uses them, and are not restored afterwards.
    platform::Gui::SetDepth(FADE_DEPTH);
    platform::Gui::SetColor(color);
    platform::Gui::DrawTexture(
        platform::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
        platform::Ref<platform::Texture2D>(texture), platform::ScaleMode::StretchToFill,
        /*alphaBlend=*/true);
}

}  // namespace settings::detail
