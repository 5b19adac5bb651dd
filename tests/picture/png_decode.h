/*
 * DecodePng reads a whole PNG from memory through libpng's simplified API and returns a DecodedPng
 * holding the pixels, or libpng's message when ok is false.
 */
#pragma once
// Decodes PNG bytes with libpng, independently of the renderer that wrote them.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::test {

struct DecodedPng {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    // Packs a pixel as 0xRRGGBBAA, so opaque red is 0xFF0000FF. At width 4, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36. The position is not checked and must lie inside the image.
    std::uint32_t Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return static_cast<std::uint32_t>(rgba[i]) << 24 |
               static_cast<std::uint32_t>(rgba[i + 1]) << 16 |
               static_cast<std::uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
    }
};

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& bytes) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        out.error = image.message;
        return out;
    }
    // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, as Pixel expects.
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        out.error = image.message;
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace platform::test
