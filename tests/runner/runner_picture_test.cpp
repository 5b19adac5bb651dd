/*
 * Runs a tiny two-entity project through the runner and checks the PNG files it leaves: their
 * names, their size and, for a still scene, their exact bytes. The helpers read a file whole and
 * take the size from its header, so no image is decoded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"
#include "tests/common/temp_folder.h"

namespace platform {
namespace {

// Binary mode keeps line-end bytes untouched. A file that can't be opened gives an empty vector,
// which PngSize turns into 0 x 0.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; 0 x 0 when it is not one.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::vector<unsigned char>& png) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, because the later reads reach byte 23: 8 of signature, 4 of
    // length, 4 of type, then width and height.
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return {0, 0};
    // PNG numbers are big-endian: 00 00 05 00 is 5 * 256 = 1280. Widening before the shift keeps a
    // high top byte out of the sign bit.
    auto word = [&png](std::size_t at) {
        return static_cast<std::uint32_t>(png[at]) << 24 |
               static_cast<std::uint32_t>(png[at + 1]) << 16 |
               static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
    };
    return {word(16), word(20)};
}

// Five frames with a picture every 2 give frames 2 and 4, plus the unnumbered one at the end.
TEST(RunnerPictures, PicturesOfTheRunAreWrittenEveryNFramesAndAtTheEnd) {
    runner::InstallRuntimeServices();
    TempFolder folder;
    std::ofstream(folder / "project.json") << R"({"scenes": ["field.json"]})";
    std::ofstream(folder / "field.json") << R"({"entities": [
        {"id": 1, "name": "Tower", "position": [0, 0, 0]},
        {"id": 2, "name": "Bullet 1", "position": [4, 0, 3]}]})";
    const std::string picture = (folder / "shot.png").string();
    std::ostringstream out, err;
    runner::RunnerIo io{out, err, false};
    EXPECT_EQ(runner::Main({"run", (folder / "project.json").string(), "--fresh", "--frames", "5",
                            "--picture", picture, "--picture-every", "2"},
                           io),
              runner::EXIT_OK)
        << err.str();
    for (const char* name : {"shot.png", "shot-000002.png", "shot-000004.png"}) {
        const std::pair<std::uint32_t, std::uint32_t> size = PngSize(ReadBytes(folder / name));
        EXPECT_EQ(size.first, 1280u) << name;
        EXPECT_EQ(size.second, 720u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "shot-000001.png"));
    // Fitted anew: the same still scene gives the same picture.
    const std::string refit = (folder / "refit.png").string();
    EXPECT_EQ(runner::Main({"run", (folder / "project.json").string(), "--fresh", "--frames", "5",
                            "--picture", refit, "--picture-refit"},
                           io),
              runner::EXIT_OK)
        << err.str();
    EXPECT_EQ(ReadBytes(folder / "refit.png"), ReadBytes(folder / "shot.png"));

    // The folder "none" is not created, so the write must fail.
    EXPECT_EQ(runner::Main({"run", (folder / "project.json").string(), "--fresh", "--frames", "1",
                            "--picture", (folder / "none" / "shot.png").string()},
                           io),
              runner::EXIT_OUTPUT);
    EXPECT_NE(err.str().find("runner: --picture: Cannot write the picture to"), std::string::npos)
        << err.str();
    // The services are shared by the whole process; clearing them keeps them from later tests.
    runner::RunnerServices::Current() = {};
}

}  // namespace
}  // namespace platform
