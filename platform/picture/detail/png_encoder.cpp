// A PNG is the signature, an IHDR chunk (size, 8 bits a channel, RGB or RGBA),
// IDAT chunks holding one zlib stream of the rows (each row a filter byte and
// its pixels) and an IEND chunk; each chunk ends with the CRC-32 of its type
// and data. The rows are filtered with "Up" (each byte minus the byte above
// it): a picture's rows mostly repeat the row above, which leaves long runs of
// zeros that the fastest deflate level packs well.

#include "platform/picture/detail/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace platform::detail {
namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int COLOR_RGB = 2;
constexpr int COLOR_RGBA = 6;
constexpr std::uint8_t FILTER_UP = 2;
// Deflate level 1: about a fifth of the time of the default level here, and
// files a little larger.
constexpr int LEVEL = Z_BEST_SPEED;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Appends a chunk whose data is already at out[start + 8...]; writes its length,
// type and CRC around it.
void CloseChunk(std::vector<std::uint8_t>& out, std::size_t start) {
    const std::size_t length = out.size() - start - 8;
    out[start] = static_cast<std::uint8_t>(length >> 24);
    out[start + 1] = static_cast<std::uint8_t>(length >> 16);
    out[start + 2] = static_cast<std::uint8_t>(length >> 8);
    out[start + 3] = static_cast<std::uint8_t>(length);
    const uLong crc =
        crc32(crc32(0L, nullptr, 0), out.data() + start + 4, static_cast<uInt>(length + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& out, const char* type) {
    const std::size_t start = out.size();
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

// One row in PNG byte order, alpha taken out of the colours as the drawing
// library's own writer does.
void ConvertRow(const std::uint8_t* row, int width, bool alpha, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
        const std::uint32_t a = pixel >> 24;
        std::uint32_t r = (pixel >> 16) & 0xff;
        std::uint32_t g = (pixel >> 8) & 0xff;
        std::uint32_t b = pixel & 0xff;
        if (alpha && a != 255) {
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
        }
        *out++ = static_cast<std::uint8_t>(r);
        *out++ = static_cast<std::uint8_t>(g);
        *out++ = static_cast<std::uint8_t>(b);
        if (alpha) *out++ = static_cast<std::uint8_t>(a);
    }
}

bool Opaque(const std::uint8_t* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
            if ((pixel >> 24) != 0xff) return false;
        }
    }
    return true;
}

struct Deflater {
    z_stream stream{};
    bool open = false;
    ~Deflater() {
        if (open) deflateEnd(&stream);
    }
};

}  // namespace

bool EncodePng(const std::uint8_t* pixels, int width, int height, int stride,
               std::vector<std::uint8_t>& png, std::string& error) {
    const bool alpha = !Opaque(pixels, width, height, stride);
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;

    std::vector<std::uint8_t> out(SIGNATURE.begin(), SIGNATURE.end());
    std::size_t chunk = OpenChunk(out, "IHDR");
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    out.push_back(8);  // bits a channel
    out.push_back(static_cast<std::uint8_t>(alpha ? COLOR_RGBA : COLOR_RGB));
    out.push_back(0);  // deflate
    out.push_back(0);  // adaptive filtering (one filter byte a row)
    out.push_back(0);  // no interlace
    CloseChunk(out, chunk);

    Deflater deflater;
    if (deflateInit(&deflater.stream, LEVEL) != Z_OK) {
        error = "Encoding the picture as PNG failed: the compressor could not start.";
        return false;
    }
    deflater.open = true;
    z_stream& z = deflater.stream;
    chunk = OpenChunk(out, "IDAT");
    std::size_t written = out.size();
    // Room for the whole stream up front: deflate never grows far beyond its input.
    out.resize(written + deflateBound(&z, static_cast<uLong>((rowBytes + 1) *
                                                             static_cast<std::size_t>(height))));
    std::vector<std::uint8_t> above(rowBytes, 0);
    std::vector<std::uint8_t> current(rowBytes);
    std::vector<std::uint8_t> filtered(rowBytes + 1);
    filtered[0] = FILTER_UP;
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            ConvertRow(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                       width, alpha, current.data());
            for (std::size_t i = 0; i < rowBytes; ++i)
                filtered[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
            above.swap(current);
            z.next_in = filtered.data();
            z.avail_in = static_cast<uInt>(filtered.size());
        } else {
            z.next_in = nullptr;
            z.avail_in = 0;
        }
        do {
            if (written == out.size()) out.resize(out.size() + out.size() / 2 + 4096);
            z.next_out = out.data() + written;
            z.avail_out = static_cast<uInt>(out.size() - written);
            const int status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            written = out.size() - z.avail_out;
            if (status == Z_STREAM_ERROR) {
                error = "Encoding the picture as PNG failed: the compressor stopped.";
                return false;
            }
            if (last && status == Z_STREAM_END) break;
        } while (z.avail_in > 0 || z.avail_out == 0 || last);
    }
    out.resize(written);
    CloseChunk(out, chunk);
    CloseChunk(out, OpenChunk(out, "IEND"));
    png = std::move(out);
    return true;
}

}  // namespace platform::detail
