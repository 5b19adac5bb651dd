#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/picture_result.h"

namespace platform {

class World;

// What the UI screen view draws and how big.
struct UiScreenOptions {
    // Picture size in pixels; 0 takes the screen's (Screen::Width/Height).
    // The screen is fitted whole, centred, at one scale.
    int width = 0;
    int height = 0;
    // A faint outline of every rectangle, drawn or not.
    bool drawRectangles = true;
    bool drawPointers = true;
    // Frame, screen size and canvas count in a corner.
    bool drawCaption = true;
    // Paints no backdrop: outside the UI's own shapes the pixels stay
    // transparent, so the view can be laid over a picture of the world.
    bool transparent = false;
};

// A picture of the UI as the screen shows it: the canvases in their order
// (sort order, then the order they were enabled), each hierarchy parents
// first, every enabled graphic's mesh filled with its vertex colours times
// its tint, its sprite's colour and the alpha of the groups above it, text
// labels as text in their rectangles, and each pointer (a ring where it
// hovers, a dot while pressed, a larger dot while dragging). The meshes are
// brought up to date first (UiSystem::RebuildNow).
//
// Neither throws: bad options or an unwritable path give a result with the
// reason, also logged as an error. A failed write leaves a file already at
// `path` as it was.
PictureResult RenderUiScreen(World& world, const UiScreenOptions& options, const std::string& path);
PictureResult RenderUiScreenToPng(World& world, const UiScreenOptions& options,
                                  std::vector<std::uint8_t>& png);
// The same as 0xAARRGGBB pixels, rows from the top (tests compare them).
PictureResult RenderUiScreenPixels(World& world, const UiScreenOptions& options,
                                   std::vector<std::uint32_t>& argb, int& width, int& height);

// Whether the world has a canvas to show.
bool HasUiScreen(World& world);
// The UI view's file beside a picture's: "shots/battle.png" gives
// "shots/battle-ui.png".
std::string UiScreenPath(const std::string& picturePath);

}  // namespace platform
