/*
 * Renders worlds to PNG and checks the finished bytes. The fixture's Render encodes a picture in
 * memory and decodes it again with libpng, so tests can compare single pixels with the background
 * colour taken from an empty world. Scenes come from entities, from GUI calls made through
 * GuiProbe and from debug lines, whose order relative to World::Step matters. The later tests
 * cover refused options, file output, far-off geometry, unreadable names and numbered frame paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_view.h"
#include "platform/render/debug.h"
#include "platform/render/display.h"
#include "platform/render/gui.h"
#include "platform/render/texture2d.h"
#include "tests/picture/png_decode.h"

namespace platform {
namespace {

using test::DecodedPng;
using test::DecodePng;

// A component that runs the test's own GUI calls from OnGui, or none while draw is empty.
struct GuiProbe : Component {
    std::function<void()> draw;
    void OnGui() override {
        if (draw) draw();
    }
};

// Only what the scene puts there: no grid, legend or caption.
PictureOptions Bare(int width, int height) {
    // Entities, GUI and the other defaults stay on; tests switch those off themselves where they
    // would get in the way.
    PictureOptions o;
    o.width = width;
    o.height = height;
    o.drawGrid = false;
    o.drawLegend = false;
    o.drawCaption = false;
    o.drawNames = false;
    return o;
}

// Uses GAME_TEST_TMP when it is set and /tmp otherwise. The folder is created on demand, and one
// that already exists is no error.
std::filesystem::path ScratchDir() {
    const char* root = std::getenv("GAME_TEST_TMP");
    std::filesystem::path dir =
        std::filesystem::path(root != nullptr ? root : "/tmp") / "picture-tests";
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty vector, which
// then fails the comparison with a real PNG.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderTest : public ::testing::Test {
  protected:
    // Success of both the rendering and the decoding is checked here, so a test may call this for
    // those checks alone.
    DecodedPng Render(const PictureOptions& options) {
        std::vector<std::uint8_t> png;
        const PictureResult result = RenderPictureToPng(world, options, png);
        EXPECT_TRUE(result.ok) << result.error;
        DecodedPng decoded = DecodePng(png);
        EXPECT_TRUE(decoded.ok) << decoded.error;
        return decoded;
    }
    // With no entities and no decoration, one corner pixel of a 4 by 4 picture is enough to learn
    // the ground colour.
    std::uint32_t Background() {
        World empty;
        std::vector<std::uint8_t> png;
        EXPECT_TRUE(RenderPictureToPng(empty, Bare(4, 4), png).ok);
        return DecodePng(png).Pixel(0, 0);
    }
    // Pixels within `radius` of a point that differ from the background.
    int Marked(const DecodedPng& png, const Vector2& at, int radius, std::uint32_t ground) {
        // Counts over a square around the truncated point, so radius 2 looks at up to 25 pixels.
        // Positions outside the picture are skipped before Pixel is called, which does no check of
        // its own.
        int count = 0;
        for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
            for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < png.width && y < png.height &&
                    png.Pixel(x, y) != ground)
                    ++count;
        return count;
    }

    CaptureLogSink log;
    World world;
};

TEST_F(RenderTest, PngHasTheRequestedSize) {
    world.CreateEntity("Turret").GetTransform().SetPosition({3.0f, 0.0f, -2.0f});
    // From a single pixel to a very tall strip, with grid, legend and caption left at their
    // defaults.
    const struct { int width, height; } sizes[] = {{1, 1}, {320, 200}, {17, 999}, {1280, 720}};
    for (const auto& size : sizes) {
        PictureOptions options;
        options.width = size.width;
        options.height = size.height;
        const DecodedPng png = Render(options);
        EXPECT_EQ(png.width, size.width);
        EXPECT_EQ(png.height, size.height);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RenderTest, EmptySceneWithoutDecorationIsAllBackground) {
    const DecodedPng png = Render(Bare(64, 48));
    // The first pixel serves as the reference, so the test needs no fixed background colour.
    const std::uint32_t ground = png.Pixel(0, 0);
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            ASSERT_EQ(png.Pixel(x, y), ground) << x << ", " << y;
}

TEST_F(RenderTest, EntitiesMarkTheirPlaceOnEitherPlane) {
    world.CreateEntity("A").GetTransform().SetPosition({2.0f, 5.0f, -3.0f});
    const std::uint32_t ground = Background();
    for (PicturePlane plane : {PicturePlane::TopDownXZ, PicturePlane::PlaneXY}) {
        PictureOptions options = Bare(200, 100);
        options.plane = plane;
        // 20 units on 200 by 100 pixels give 5 pixels a unit, set by the shorter side. Entity x 2
        // therefore lands on column 100 + 10 = 110 and its mirror on 90.
        options.worldRect = Rect(-10.0f, -10.0f, 20.0f, 20.0f);
        const DecodedPng png = Render(options);
        const PictureContent content = CollectPictureContent(world, options);
        // Fitting the same content with the same options yields the view the renderer used, so the
        // expected pixel need not be written by hand.
        const PictureView view = FitPictureView(content.world, options);
        const Vector2 at = view.ToPixel(plane == PicturePlane::TopDownXZ ? Vector2(2.0f, -3.0f)
                                                                         : Vector2(2.0f, 5.0f));
        // Asks for at least 5 of the 25 pixels, which leaves room for the mark's exact shape and
        // soft edges.
        EXPECT_GT(Marked(png, at, 2, ground), 4) << PicturePlaneName(plane);
        // The mirror place across the centre stays empty.
        const Vector2 mirror(200.0f - at.x, 100.0f - at.y);
        EXPECT_EQ(Marked(png, mirror, 2, ground), 0) << PicturePlaneName(plane);
    }
}

TEST_F(RenderTest, GuiElementsAreStretchedFromTheScreen) {
    // The GUI is laid out in screen pixels; a 500 by 250 picture of this screen halves each
    // coordinate.
    world.GetService<Display>().SetSize(1000, 500);
    GuiProbe& probe = world.CreateEntity("Hud").AddComponent<GuiProbe>();
    probe.draw = [] { Gui::Box(Rect(600.0f, 100.0f, 200.0f, 100.0f), "Wave 3"); };
    // The probe already has its function by this step; without one OnGui would draw nothing.
    world.Step(0.02);
    const std::uint32_t ground = Background();
    PictureOptions options = Bare(500, 250);
    options.drawEntities = false;
    const DecodedPng png = Render(options);
    // The box covers 300..400 x 50..100 on the half-size picture.
    EXPECT_NE(png.Pixel(300, 75), ground);
    EXPECT_NE(png.Pixel(350, 99), ground);
    EXPECT_EQ(png.Pixel(290, 75), ground);
    EXPECT_EQ(png.Pixel(350, 110), ground);

    options.drawGui = false;
    // The same pixel turns to ground without the GUI, so the box was the one thing drawn there.
    EXPECT_EQ(Render(options).Pixel(300, 75), ground);
}

// A texture is filled with its colour times the GUI colour: a fader's black at
// half opacity halves the ground beneath; an opaque panel hides it.
TEST_F(RenderTest, TexturesAreFilledWithTheirColourAndOpacity) {
    // Screen and picture have the same size, so GUI coordinates are picture pixels.
    world.GetService<Display>().SetSize(400, 200);
    Texture2D black(1, 1, "black");
    black.SetPixel(0, 0, Color(0, 0, 0, 1));
    Texture2D panel(1, 1, "panel");
    panel.SetPixel(0, 0, Color(1, 1, 1, 1));
    GuiProbe& probe = world.CreateEntity("Hud").AddComponent<GuiProbe>();
    probe.draw = [&] {
        Gui::SetColor(Color(1, 1, 1, 0.5f));
        Gui::DrawTexture(Rect(0, 0, 200, 200), Ref<Texture2D>(black));
        // The GUI colour stays set between calls; without this the panel would be drawn at half
        // opacity too.
        Gui::SetColor(Color::White());
        Gui::DrawTexture(Rect(200, 0, 200, 200), Ref<Texture2D>(panel));
    };
    world.Step(0.02);
    const std::uint32_t ground = Background();
    PictureOptions options = Bare(400, 200);
    options.drawEntities = false;
    const DecodedPng png = Render(options);
    // Shifts of 24, 16 and 8 pick red, green and blue from the packed pixel. Alpha is left out, as
    // the blending halves the colour alone.
    const auto channel = [](std::uint32_t pixel, int shift) {
        return static_cast<int>((pixel >> shift) & 0xFFu);
    };
    for (const int shift : {24, 16, 8})
        EXPECT_NEAR(channel(png.Pixel(100, 100), shift), channel(ground, shift) / 2, 2);
    // Opaque white covers the ground completely, so this match is exact, while the halved channels
    // above allow 2 for rounding.
    EXPECT_EQ(png.Pixel(300, 100), 0xFFFFFFFFu);
}

TEST_F(RenderTest, DebugLinesOfTheFrameAreDrawn) {
    // The step comes first because the next one ends the life of the line drawn after it.
    world.Step(0.02);
    Debug::DrawLine({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, Color::Red());
    const std::uint32_t ground = Background();
    PictureOptions options = Bare(100, 100);
    options.worldRect = Rect(-5.0f, -5.0f, 10.0f, 10.0f);
    // Ten units span 100 pixels, so pixel (20, 50) is the point (-3, 0) on the line.
    EXPECT_NE(Render(options).Pixel(20, 50), ground);
    world.Step(0.02);  // a line without a duration lasts its frame only
    EXPECT_EQ(Render(options).Pixel(20, 50), ground);
}

TEST_F(RenderTest, SameSceneGivesTheSameBytes) {
    // Fills a given world with the same scene each time. The debug line is drawn after the step,
    // or it would be gone before the picture is made.
    auto build = [](World& w) {
        w.CreateEntity("Turret").GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Entity& enemy = w.CreateEntity("Enemy 1");
        enemy.GetTransform().SetPosition({6.0f, 0.0f, 4.0f});
        GuiProbe& hud = w.CreateEntity("Hud").AddComponent<GuiProbe>();
        hud.draw = [] { Gui::Label(Rect(10.0f, 10.0f, 300.0f, 40.0f), "Score 120"); };
        w.Step(0.02);
        Debug::DrawLine({0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 4.0f}, Color::Yellow());
    };
    build(world);
    PictureOptions options;
    options.width = 400;
    options.height = 300;
    std::vector<std::uint8_t> first, second, other;
    ASSERT_TRUE(RenderPictureToPng(world, options, first).ok);
    // The second picture of the same world shows that rendering leaves nothing behind that changes
    // the next one.
    ASSERT_TRUE(RenderPictureToPng(world, options, second).ok);
    EXPECT_EQ(first, second);

    // A separately built world has its own objects at other addresses, so equal bytes mean the
    // picture depends on the scene's content alone.
    World twin;
    build(twin);
    ASSERT_TRUE(RenderPictureToPng(twin, options, other).ok);
    EXPECT_EQ(first, other);
}

TEST_F(RenderTest, BadOptionsAreRefusedWithTheReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        PictureOptions options;
        const char* reason;
    };
    // Changes one option and keeps the defaults for the rest, which is why 1280 and 720 appear in
    // the messages.
    auto with = [](auto change) {
        PictureOptions o;
        change(o);
        return o;
    };
    // The expected texts carry the refused value itself. 8193 is the first width beyond the limit,
    // and a margin may be 0 but not less.
    const Case cases[] = {
        {"zero width", with([](PictureOptions& o) { o.width = 0; }),
         "A picture must be 1 to 8192 pixels on each side; 0 x 720 is refused."},
        {"negative height", with([](PictureOptions& o) { o.height = -5; }),
         "A picture must be 1 to 8192 pixels on each side; 1280 x -5 is refused."},
        {"too wide", with([](PictureOptions& o) { o.width = 8193; }),
         "A picture must be 1 to 8192 pixels on each side; 8193 x 720 is refused."},
        {"NaN rectangle", with([nan](PictureOptions& o) { o.worldRect = Rect(nan, 0, 1, 1); }),
         "A picture's world rectangle must be finite with a positive width and height; "
         "(x:NaN, y:0, width:1, height:1) is refused."},
        {"empty rectangle", with([](PictureOptions& o) { o.worldRect = Rect(0, 0, 0, 1); }),
         "A picture's world rectangle must be finite with a positive width and height; "
         "(x:0, y:0, width:0, height:1) is refused."},
        {"infinite rectangle", with([inf](PictureOptions& o) { o.worldRect = Rect(0, 0, inf, 1); }),
         "A picture's world rectangle must be finite with a positive width and height; "
         "(x:0, y:0, width:Infinity, height:1) is refused."},
        {"negative margin", with([](PictureOptions& o) { o.margin = -0.1f; }),
         "A picture's margin must be a finite fraction of at least 0; -0.1 is refused."},
    };
    for (const Case& c : cases) {
        // Each case must find its own message alone in the log.
        log.Clear();
        // Recognisable contents show that a refusal leaves the caller's buffer untouched, neither
        // cleared nor partly written.
        std::vector<std::uint8_t> png = {1, 2, 3};
        const PictureResult result = RenderPictureToPng(world, c.options, png);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error, c.reason) << c.what;
        // The reason is returned and also logged, once and in the same words.
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.reason}) << c.what;
        EXPECT_EQ(png, (std::vector<std::uint8_t>{1, 2, 3})) << c.what;
    }
}

TEST_F(RenderTest, WritesTheFileItRendersInMemory) {
    world.CreateEntity("Turret");
    const std::filesystem::path path = ScratchDir() / "written.png";
    // Removes the result of an earlier run, which could otherwise pass for the new file. Removing
    // a file that is not there is no error.
    std::filesystem::remove(path);
    PictureOptions options;
    options.width = 320;
    options.height = 240;
    const PictureResult result = RenderPicture(world, options, path.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    std::vector<std::uint8_t> memory;
    ASSERT_TRUE(RenderPictureToPng(world, options, memory).ok);
    // Both ways of rendering must give identical bytes, so the file can be compared whole, without
    // decoding.
    EXPECT_EQ(ReadAll(path), memory);
    // No ".partial" file may stay beside a finished picture.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
}

TEST_F(RenderTest, UnwritablePathGivesTheReasonAndKeepsWhatWasThere) {
    const std::filesystem::path dir = ScratchDir();
    // The parent folder does not exist, and the renderer is expected to report that instead of
    // creating it.
    const std::string missing = (dir / "no-such-folder" / "p.png").string();
    PictureResult result = RenderPicture(world, PictureOptions{}, missing);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "Cannot write the picture to '" + missing + "': No such file or directory.");
    EXPECT_TRUE(log.Contains(result.error));

    // A folder in the way: nothing replaces it.
    const std::filesystem::path folder = dir / "a-folder.png";
    std::filesystem::create_directories(folder);
    result = RenderPicture(world, PictureOptions{}, folder.string());
    EXPECT_FALSE(result.ok);
    // The target is still a folder, and the failed attempt has left no ".partial" file next to it.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(folder.string() + ".partial"));

    // An empty path is refused with its own message, not with an error from the file system.
    result = RenderPicture(world, PictureOptions{}, "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "RenderPicture needs a file path; no picture is written.");
}

TEST_F(RenderTest, FarGeometryIsClippedNotWrapped) {
    // A line from far outside crosses the view: cairo's fixed point would wrap
    // its end points without the guard band.
    world.Step(0.02);
    Debug::DrawLine({-1.0e9f, 0.0f, 0.0f}, {1.0e9f, 0.0f, 0.0f}, Color::Green());
    // This entity lies far outside the view as well, so its mark must not turn up inside.
    world.CreateEntity("Far").GetTransform().SetPosition({3.0e7f, 0.0f, 3.0e7f});
    const std::uint32_t ground = Background();
    PictureOptions options = Bare(100, 100);
    options.worldRect = Rect(-5.0f, -5.0f, 10.0f, 10.0f);
    const DecodedPng png = Render(options);
    // Nine columns across the full width show that the line is unbroken, not just present at one
    // place.
    for (int x = 5; x < 95; x += 10)
        EXPECT_NE(png.Pixel(x, 50), ground) << x;
    // The line runs along row 50; thirty rows above it, nothing may have been drawn.
    EXPECT_EQ(png.Pixel(50, 20), ground);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RenderTest, NamesThatAreNotTextStillRender) {
    // The first name has bytes that never occur in UTF-8 and a line break, the second ends in the
    // middle of a character. Names are drawn here because the options are not the bare ones.
    world.CreateEntity("bad \xff\xfe name\n");
    world.CreateEntity("cut \xe2\x82");
    PictureOptions options;
    options.width = 200;
    options.height = 100;
    // The decoded picture is not needed; the checks inside Render are the test.
    Render(options);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(PictureFramePath, FrameNumberGoesBeforeTheExtension) {
    // The number is padded to six digits, so 120 becomes 000120, and a longer one keeps all its
    // digits. The extension is looked for in the last part of the path alone: the dot in
    // "shots.v2" is ignored, and the leading dot of ".png" counts as part of the name, so the
    // number goes to the end in both cases.
    const struct {
        const char* path;
        std::uint64_t frame;
        const char* expected;
    } cases[] = {
        {"shots/battle.png", 120, "shots/battle-000120.png"},
        {"battle.png", 1234567, "battle-1234567.png"},
        {"out", 5, "out-000005"},
        {"shots.v2/out", 5, "shots.v2/out-000005"},
        {"shots/.png", 7, "shots/.png-000007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureFramePath(c.path, c.frame), c.expected) << c.path;
}

}  // namespace
}  // namespace platform
