/*
 * Forwards automatic-layout labels to the current world's GuiRecorder, which picks the row;
 * without a recorder the label is dropped.
 */
#include "platform/render/gui_layout.h"

#include "platform/render/detail/current_service.h"
#include "platform/render/gui_recorder.h"

namespace platform {

void GuiLayout::Label(std::string_view text) {
    if (GuiRecorder* gui = detail::CurrentService<GuiRecorder>("GuiLayout::Label"))
        gui->LayoutLabel(text);
}

}  // namespace platform
