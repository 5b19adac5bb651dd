/*
 * Forwards static screen-size calls to the current world's Display, looked up anew on each call.
 * Without one, the getters return Display's default constants and SetSize() returns false, the
 * same result as for a refused size.
 */
#include "platform/render/screen.h"

#include "platform/render/detail/current_service.h"
#include "platform/render/display.h"

namespace platform {

int Screen::Width() {
    const Display* display = detail::CurrentService<Display>("Screen::Width");
    return display != nullptr ? display->Width() : Display::DEFAULT_WIDTH;
}

int Screen::Height() {
    const Display* display = detail::CurrentService<Display>("Screen::Height");
    return display != nullptr ? display->Height() : Display::DEFAULT_HEIGHT;
}

bool Screen::SetSize(int width, int height) {
    Display* display = detail::CurrentService<Display>("Screen::SetSize");
    return display != nullptr && display->SetSize(width, height);
}

}  // namespace platform
