#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/picture/picture_canvas.h"
#include "platform/picture/picture_options.h"
#include "platform/render/gui_recorder.h"

namespace platform {

class World;

struct PictureLegendEntry {
    std::string text;
    Color color;
};

// Everything a picture shows, gathered from the world before any pixel is
// drawn: the world shapes (layers, gizmos, debug lines, trails, entities, in
// that order from back to front), the GUI pass's elements in screen space, the
// legend and the caption's facts.
struct PictureContent {
    PictureCanvas world{PicturePlane::TopDownXZ};
    std::vector<GuiCommand> gui;  // back to front, GUI pixels
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<PictureLegendEntry> legend;
    std::uint64_t frame = 0;
    double time = 0.0;
    std::string sceneName;
};

// Gathers the content as RenderPicture draws it (the gizmo pass runs when the
// options ask for it). Options are not checked here.
PictureContent CollectPictureContent(World& world, const PictureOptions& options);

}  // namespace platform
