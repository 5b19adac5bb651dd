#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct PictureContent;
struct PictureOptions;
struct PictureView;
}  // namespace platform

namespace platform::detail {

// Rasterises the content as the view places it and encodes it as PNG. Returns
// false with a reason when the drawing library fails (out of memory).
bool PaintPicture(const PictureContent& content, const PictureView& view,
                  const PictureOptions& options, std::vector<std::uint8_t>& png,
                  std::string& error);
// The same rasterisation as pixels: `argb` gets view.width x view.height
// 0xAARRGGBB values (the drawing library's premultiplied ARGB32; the picture's
// background is opaque), rows from the top.
bool PaintPicturePixels(const PictureContent& content, const PictureView& view,
                        const PictureOptions& options, std::vector<std::uint32_t>& argb,
                        std::string& error);

// 0xAARRGGBB pixels as PaintPicturePixels gives them, rows from the top, as
// PNG in the same encoding as PaintPicture's.
bool EncodePixels(const std::vector<std::uint32_t>& argb, int width, int height,
                  std::vector<std::uint8_t>& png, std::string& error);

// The grid spacing for a scale in pixels per unit: 1, 2 or 5 times a power of
// ten, the smallest at least MIN_GRID_PIXELS apart on the picture.
double GridSpacing(double scale);

// Frees the drawing library's font caches when the program ends (once, for
// every painter that draws text).
void ReleaseFontCachesAtExit();

// Text as the drawing library takes it: invalid UTF-8 bytes become '?', and
// control characters become spaces.
std::string SanitizedText(std::string_view text);

}  // namespace platform::detail
