/*
 * Turns a world, or pixels already drawn, into a picture: a PNG file, PNG bytes or raw pixels. A
 * render checks the options, collects the content, fits the view to it and paints, in that order,
 * since each step uses the result of the one before. The calls that write a file then pass the PNG
 * bytes to WriteFile. Failures end in Fail, which logs the reason and returns it, and exceptions
 * are turned into the same kind of result at the public calls.
 */
#include "platform/picture/picture.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/core/log.h"
#include "platform/math/functions.h"
#include "platform/picture/detail/picture_painter.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_view.h"

namespace platform {
namespace {

constexpr std::string_view EMPTY_PATH = "RenderPicture needs a file path; no picture is written.";
constexpr std::string_view UNEXPECTED = "RenderPicture failed: ";

// Logs as well as building the result, so a failure that came from here should be passed on as it
// is; a second Fail would log it twice.
PictureResult Fail(std::string reason) {
    Log::Error(reason);
    return PictureResult::Failure(std::move(reason));
}

// Writes beside the target and renames, so that a failed write leaves an older
// picture at the path whole.
std::string WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // In the target's own folder, because a rename cannot move a file between file systems.
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return "Cannot write the picture to '" + path + "': " + std::strerror(errno) + ".";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, since fclose may overwrite errno.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here. The
    // file is closed even after a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(partial.c_str());
        return "Cannot write the picture to '" + path +
               "': " + std::strerror(written ? errno : writeErrno) + ".";
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        // Kept before the clean-up, whose own call may change errno.
        const int renameErrno = errno;
        std::remove(partial.c_str());
        return "Cannot write the picture to '" + path + "': " + std::strerror(renameErrno) + ".";
    }
    return {};
}

// Paints to PNG bytes. Exceptions pass through, so callers must catch them, as Guarded and
// RenderPicture do.
PictureResult Render(World& world, const PictureOptions& options, std::vector<std::uint8_t>& png) {
    const std::string problem = CheckPictureOptions(options);
    if (!problem.empty()) return Fail(problem);
    const PictureContent content = CollectPictureContent(world, options);
    const PictureView view = FitPictureView(content.world, options);
    std::string error;
    if (!detail::PaintPicture(content, view, options, png, error)) return Fail(error);
    return PictureResult::Success();
}

// The same steps as Render with a painter that gives pixels; a change to the checks or the order
// belongs in both, or the two outputs drift apart.
PictureResult RenderPixels(World& world, const PictureOptions& options,
                           std::vector<std::uint32_t>& argb) {
    const std::string problem = CheckPictureOptions(options);
    if (!problem.empty()) return Fail(problem);
    const PictureContent content = CollectPictureContent(world, options);
    const PictureView view = FitPictureView(content.world, options);
    std::string error;
    if (!detail::PaintPicturePixels(content, view, options, argb, error)) return Fail(error);
    return PictureResult::Success();
}

// Runs the callable at once and returns its result unchanged, so lambdas may capture the caller's
// locals by reference. Anything thrown becomes a logged failure.
template <typename F>
PictureResult Guarded(F&& render) {
    try {
        return render();
    } catch (const std::exception& e) {
        return Fail(std::string(UNEXPECTED) + e.what());
    } catch (...) {
        return Fail(std::string(UNEXPECTED) + "an unknown error.");
    }
}

}  // namespace

std::string_view PicturePlaneName(PicturePlane plane) {
    switch (plane) {
        case PicturePlane::TopDownXZ:
            return "TopDownXZ";
        case PicturePlane::PlaneXY:
            return "PlaneXY";
    }
    // Reached only by a value cast from outside the enum, which CheckPictureOptions refuses.
    return "Unknown";
}

std::string PictureFramePath(const std::string& path, std::uint64_t frame) {
    char number[32];
    // Six digits is a minimum, not a limit: 120 gives "-000120" and 1234567 gives "-1234567". The
    // longest 64-bit number takes 20 digits, which fits the buffer.
    std::snprintf(number, sizeof number, "-%06llu", static_cast<unsigned long long>(frame));
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot that starts the file name (".png") or sits in a folder name is no extension.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // For "shots.v2/battle" the last dot is at 5 and the name starts at 9, so the number goes at
    // the end: "shots.v2/battle-000120".
    if (dot == std::string::npos || dot <= nameStart) return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

// Gives the first problem found, and runs before any content is collected. Both size limits are
// inclusive.
std::string CheckPictureOptions(const PictureOptions& o) {
    if (o.width < 1 || o.height < 1 || o.width > PictureOptions::MAX_SIZE ||
        o.height > PictureOptions::MAX_SIZE)
        return "A picture must be 1 to " + std::to_string(PictureOptions::MAX_SIZE) +
               " pixels on each side; " + std::to_string(o.width) + " x " +
               std::to_string(o.height) + " is refused.";
    // An enum can hold a cast value that names no plane, so both valid ones are tested by name.
    if (o.plane != PicturePlane::TopDownXZ && o.plane != PicturePlane::PlaneXY)
        return "A picture's plane must be TopDownXZ or PlaneXY.";
    // An unset rectangle is fine and skips these checks.
    if (o.worldRect) {
        const Rect& r = *o.worldRect;
        const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                            std::isfinite(r.height) &&
                            std::isfinite(double{r.x} + double{r.width}) &&
                            std::isfinite(double{r.y} + double{r.height});
        if (!finite || !(r.width > 0.0f) || !(r.height > 0.0f))
            return "A picture's world rectangle must be finite with a positive width and height; " +
                   r.ToString() + " is refused.";
    }
    // Zero is allowed, and there is no upper limit here.
    if (!std::isfinite(o.margin) || o.margin < 0.0f)
        return "A picture's margin must be a finite fraction of at least 0; " +
               math::FloatToText(o.margin) + " is refused.";
    return {};
}

PictureResult RenderPictureToPng(World& world, const PictureOptions& options,
                                 std::vector<std::uint8_t>& png) {
    return Guarded([&] { return Render(world, options, png); });
}

PictureResult RenderPicturePixels(World& world, const PictureOptions& options,
                                  std::vector<std::uint32_t>& argb) {
    return Guarded([&] { return RenderPixels(world, options, argb); });
}

PictureResult WritePixelsPng(const std::vector<std::uint32_t>& argb, int width, int height,
                             const std::string& path) {
    return Guarded([&] {
        if (path.empty()) return Fail(std::string(EMPTY_PATH));
        std::vector<std::uint8_t> png;
        std::string error;
        if (!detail::EncodePixels(argb, width, height, png, error)) return Fail(error);
        // WriteFile returns an empty string on success, so the same variable carries its outcome.
        error = WriteFile(path, png);
        if (!error.empty()) return Fail(error);
        return PictureResult::Success();
    });
}

PictureResult RenderPicture(World& world, const PictureOptions& options, const std::string& path) {
    try {
        // Tested before rendering, so that no picture is painted with nowhere to put it.
        if (path.empty()) return Fail(std::string(EMPTY_PATH));
        std::vector<std::uint8_t> png;
        PictureResult result = Render(world, options, png);
        // Render has already logged this failure, so it is returned without another Fail.
        if (!result) return result;
        const std::string error = WriteFile(path, png);
        if (!error.empty()) return Fail(error);
        return result;
    } catch (const std::exception& e) {
        return Fail(std::string(UNEXPECTED) + e.what());
    } catch (...) {
        return Fail(std::string(UNEXPECTED) + "an unknown error.");
    }
}

}  // namespace platform
