/*
 * Forwards the static GUI calls to the current world's GuiRecorder, which keeps the frame's list,
 * the global colour and the depth of each component. The recorder is looked up in each call and
 * never cached here. When there is none, draws and setters do nothing, and functions with a result
 * return a neutral one: no click, the text unchanged, white or depth 0.
 */
#include "platform/render/gui.h"

#include "platform/render/detail/current_service.h"

namespace platform {
namespace {

GuiRecorder* Current(std::string_view operation) {
    return detail::CurrentService<GuiRecorder>(operation);
}

}  // namespace

void Gui::Label(const Rect& rect, std::string_view text) {
    if (GuiRecorder* gui = Current("Gui::Label")) gui->Label(rect, text);
}

void Gui::Box(const Rect& rect, std::string_view text) {
    if (GuiRecorder* gui = Current("Gui::Box")) gui->Box(rect, text);
}

// With a recorder this does more than ask: it records the button and may use up the queued click,
// so a second call for the same button adds a second element.
bool Gui::Button(const Rect& rect, std::string_view text) {
    GuiRecorder* gui = Current("Gui::Button");
    return gui != nullptr && gui->Button(rect, text);
}

// The fallback is the argument and not an empty string, so a caller that stores the result back
// keeps its text.
std::string Gui::TextField(const Rect& rect, std::string_view text) {
    GuiRecorder* gui = Current("Gui::TextField");
    return gui != nullptr ? gui->TextField(rect, text) : std::string(text);
}

void Gui::DrawTexture(const Rect& rect, const Ref<Texture2D>& texture, ScaleMode scaleMode,
                      bool alphaBlend) {
    if (GuiRecorder* gui = Current("Gui::DrawTexture"))
        gui->DrawTexture(rect, texture, scaleMode, alphaBlend);
}

Color Gui::GetColor() {
    const GuiRecorder* gui = Current("Gui::GetColor");
    return gui != nullptr ? gui->GetColor() : Color::White();
}

void Gui::SetColor(const Color& color) {
    if (GuiRecorder* gui = Current("Gui::SetColor")) gui->SetColor(color);
}

int Gui::GetDepth() {
    const GuiRecorder* gui = Current("Gui::GetDepth");
    return gui != nullptr ? gui->GetDepth() : 0;
}

void Gui::SetDepth(int depth) {
    if (GuiRecorder* gui = Current("Gui::SetDepth")) gui->SetDepth(depth);
}

}  // namespace platform
