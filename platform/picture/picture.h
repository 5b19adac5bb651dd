#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/picture_options.h"
#include "platform/picture/picture_result.h"

namespace platform {

class World;

// Pictures of a running scene: a PNG of the world's plane (see PicturePlane)
// drawn to scale over a labelled grid, with each active entity's position and
// name, the registered picture layers (PictureLayers), the gizmo pass, the
// frame's debug lines, the trails of followed entities (PictureTrails), and the
// GUI pass's elements as an overlay stretched from the screen (Screen) to the
// picture; a legend, and the frame number and time in a corner.
//
// Neither throws: bad options or an unwritable path give a result with the
// reason, which is also logged as an error. A layer that fails is logged and
// left out. A failed write leaves a file already at `path` as it was.
PictureResult RenderPicture(World& world, const PictureOptions& options, const std::string& path);
// The same picture as PNG bytes in memory; `png` is replaced on success only.
PictureResult RenderPictureToPng(World& world, const PictureOptions& options,
                                 std::vector<std::uint8_t>& png);

// The same picture as pixels for a window to show: `argb` gets
// options.width x options.height opaque 0xAARRGGBB values, rows from the top;
// it is replaced on success only.
PictureResult RenderPicturePixels(World& world, const PictureOptions& options,
                                  std::vector<std::uint32_t>& argb);

// Writes opaque 0xAARRGGBB pixels (rows from the top) as a PNG file, encoded as
// RenderPicture encodes (a window's contents next to a picture of the same
// frame compare byte for byte). Written beside the path and renamed.
PictureResult WritePixelsPng(const std::vector<std::uint32_t>& argb, int width, int height,
                             const std::string& path);

// The file of one picture in a series (--picture-every): the frame number, six
// digits at least, before the extension: "shots/battle.png" and frame 120 give
// "shots/battle-000120.png"; a name without an extension gets it at the end.
std::string PictureFramePath(const std::string& path, std::uint64_t frame);

// Why the options cannot make a picture; empty when they can.
std::string CheckPictureOptions(const PictureOptions& options);

}  // namespace platform
