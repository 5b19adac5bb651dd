#pragma once

#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/render/gui_recorder.h"

namespace platform {

class Texture2D;

// The immediate-mode GUI, called from a component's OnGui hook. Each call is
// recorded by the current world's GuiRecorder (see there for coordinates, the
// per-frame list and the colour and depth rules). Without a world the calls are
// logged and do nothing.
class Gui {
  public:
    static void Label(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text);
    static std::string TextField(const Rect& rect, std::string_view text);
    static void DrawTexture(const Rect& rect, const Ref<Texture2D>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true);

    // Tints every element drawn after it, by any component, until it is set again.
    static Color GetColor();
    static void SetColor(const Color& color);
    // The calling component's depth; lower depths are drawn in front of higher ones.
    static int GetDepth();
    static void SetDepth(int depth);
};

}  // namespace platform
