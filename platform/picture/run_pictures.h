#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/picture_options.h"
#include "platform/picture/ui_screen_picture.h"

namespace platform {

class World;

// Pictures of a whole run, as a runner's --picture out.png [--picture-every N]
// asks for them.
struct RunPictureSettings {
    PictureOptions options;
    // Choose the plane from the scene (ChoosePicturePlane) rather than take the options'.
    bool choosePlane = true;
    // Entities whose names start with one of these get trails.
    std::vector<std::string> trailPrefixes{"Bullet"};
    // When the scene has a canvas, each picture gets a second one beside it
    // with the UI screen view (UiScreenPath: "out.png" gives "out-ui.png").
    bool uiScreen = true;
    UiScreenOptions uiOptions;
    // One framing for the whole run, fitted to the scene as it starts (frame
    // 0), so that pictures of a run can be laid side by side; false fits each
    // picture to what it shows. An explicit options.worldRect always holds.
    bool fixedFraming = true;
};

// Called after the start scene is loaded (frame 0) and after every frame.
// With `every` above 0, frames every, 2 x every, ... go to
// PictureFramePath(path, frame); the last frame goes to `path` itself. The
// first call installs the trails. False with `error` set when a picture
// can't be made or written.
bool TakeRunPicture(World& world, const std::string& path, std::int64_t every, std::int64_t frame,
                    bool last, std::string& error, const RunPictureSettings& settings = {});

// The plane that shows the scene: top-down for 3D colliders; x-y for 2D
// colliders or, without colliders, for an orthographic main camera looking
// along z (a 2D view); top-down otherwise.
PicturePlane ChoosePicturePlane(const World& world);

}  // namespace platform
