#pragma once

#include <functional>
#include <string>

#include "platform/math/color.h"

namespace platform {

class PictureCanvas;
class World;

// A provider of shapes for pictures: a module or the runner registers one to
// show what only it knows (colliders, a turret's area, an enemy's life). It
// draws in world space on the canvas; the legend shows its name in its colour
// when it drew something.
struct PictureLayer {
    std::string name;
    Color legendColor = Color::White();
    std::function<void(World&, PictureCanvas&)> draw;
};

}  // namespace platform
