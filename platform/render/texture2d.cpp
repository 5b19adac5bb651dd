/*
 * Stores a picture as one flat vector of colours, row after row, and guards each pixel access with
 * Inside(). The size is fixed in the constructor, and the vector's length stays width times
 * height, which the index sums rely on.
 */
#include "platform/render/texture2d.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::string_view BAD_SIZE =
    "A texture's width and height lie between 1 and 16384 pixels; the size was brought into "
    "that range.";
constexpr std::string_view PIXEL_OUTSIDE = "The pixel lies outside the texture: ";

std::string PixelText(int x, int y) {
    std::string text(PIXEL_OUTSIDE);
    text += '(';
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) {
    SetName(std::move(name));
    // One error covers both sides. A request for 0 x 20000 logs once and gives a texture of 1 x
    // 16384.
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
        Log::Error(BAD_SIZE, this);
    width_ = std::clamp(width, 1, MAX_SIZE);
    height_ = std::clamp(height, 1, MAX_SIZE);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   Color::Clear());
}

bool Texture2D::Inside(int x, int y) const {
    // The upper bounds are exclusive: in a 4 x 4 texture, x = 3 is inside and x = 4 is not.
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!Inside(x, y)) {
        Log::Error(PixelText(x, y), this);
        return;
    }
    // With a width of 4, pixel (1, 2) lands at 2 * 4 + 1 = 9. GetPixel() must use the same sum.
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = color;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!Inside(x, y)) {
        Log::Error(PixelText(x, y), this);
        return Color::Clear();
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

}  // namespace platform
