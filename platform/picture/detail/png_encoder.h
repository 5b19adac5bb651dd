#pragma once
// PNG encoding of a drawn picture, tuned for speed: the pictures are large
// flat areas with thin lines, which the fastest deflate level packs almost as
// tightly as the default level at a fraction of its time.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// Encodes `height` rows of `width` pixels, each a native-endian 32-bit word of
// premultiplied alpha, red, green and blue (the drawing library's ARGB32),
// `stride` bytes apart. A fully opaque picture is written as 8-bit RGB,
// otherwise as 8-bit RGBA with the alpha taken out of the colours. Returns
// false with a reason when the compressor fails (out of memory).
bool EncodePng(const std::uint8_t* pixels, int width, int height, int stride,
               std::vector<std::uint8_t>& png, std::string& error);

}  // namespace platform::detail
