/*
 * Renders UI canvases into pixels and checks colours, glyphs, PNG output and refused options. The
 * fixture sets up an 80 x 60 screen with a canvas; tests hang images or text under it, render, and
 * read single pixels back through At. Screen y grows upwards while picture rows go down, so
 * expected pixels are flipped, and scaled where the picture is larger than the screen. The last
 * test builds its own worlds through TextPicture and compares whole label regions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/picture/ui_screen_picture.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/picture/png_decode.h"

namespace platform {
namespace {

// Red, green and blue of a 0xAARRGGBB pixel.
struct Rgb {
    int r, g, b;
};
// Rows follow one another from the top, so pixel (x, y) is at y * width + x. Nothing is
// range-checked: the caller keeps x and y inside the picture and passes its true width. Alpha is
// dropped.
Rgb At(const std::vector<std::uint32_t>& argb, int width, int x, int y) {
    const std::uint32_t p = argb[static_cast<std::size_t>(y * width + x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

class UiScreenTest : public ::testing::Test {
  protected:
    World world;
    Canvas* canvas = nullptr;

    void SetUp() override {
        // Puts the screen's centre at (40, 30), from which the anchored positions in these tests
        // are measured.
        Screen::SetSize(80, 60);
        canvas = &world.CreateEntity<UiRect>("Canvas").AddComponent<Canvas>();
    }

    // Later calls with the same parent give later siblings, which are painted over earlier ones,
    // so the order of calls matters. UiRect::Of is dereferenced unchecked because the entity is
    // created with a UiRect.
    UiImage& Image(const char* name, Transform& parent, Vector2 size, Vector2 at, Color color) {
        Entity& e = world.CreateEntity<UiRect>(name);
        e.GetTransform().SetParent(&parent, false);
        UiRect& rect = *UiRect::Of(e.GetTransform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        UiImage& image = e.AddComponent<UiImage>();
        image.SetColor(color);
        return image;
    }
};

TEST_F(UiScreenTest, PaintsMeshesInTheirColoursTimesGroupAlphaInHierarchyOrder) {
    Image("Red", canvas->GetTransform(), {20, 20}, {0, 0}, Color::Red());
    // A later sibling over the red one's right half.
    Image("Green", canvas->GetTransform(), {10, 20}, {10, 0}, Color::Green());
    UiImage& faded = Image("Faded", canvas->GetTransform(), {10, 10}, {-30, 20}, Color::White());
    faded.GetEntity().AddComponent<UiGroup>().alpha = 0.5f;

    UiScreenOptions options;
    // The overlays are switched off so that the sampled pixels hold nothing but images and
    // background.
    options.drawRectangles = false;
    options.drawPointers = false;
    options.drawCaption = false;
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    ASSERT_TRUE(RenderUiScreenPixels(world, options, argb, width, height));
    // No size was asked for, so the picture takes that of the screen.
    ASSERT_EQ(width, 80);
    ASSERT_EQ(height, 60);
    // The screen's y grows upwards; the picture's rows go down.
    const Rgb red = At(argb, width, 35, 30);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    // Red spans x 30 to 50 and green 45 to 55. Pixel 35 therefore shows red alone, while pixel 45
    // lies in the overlap, where the later sibling wins.
    const Rgb green = At(argb, width, 45, 30);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.r, 0);
    const Rgb background = At(argb, width, 5, 55);
    const Rgb half = At(argb, width, 10, 10);  // centre (10, 50) on screen
    // White at alpha 0.5 mixes evenly with what is behind it: over a background red of 25 it would
    // give (255 + 25) / 2 = 140. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 2);
    // Keeps the blend check meaningful: with a background below 80 the expected blend is at most
    // 167, well away from full white.
    EXPECT_LT(background.r, 80);
}

TEST_F(UiScreenTest, ShowsTextAndPointersAndWritesAPng) {
    Entity& label = world.CreateEntity<UiRect>("Label");
    label.GetTransform().SetParent(&canvas->GetTransform(), false);
    UiRect::Of(label.GetTransform())->SetSizeDelta({70, 30});
    Text& text = label.AddComponent<Text>();
    text.text = "Play";
    text.fontSize = 20;
    text.SetColor(Color::White());
    // Posted before the step that takes it in, and stamped with the number of that first step. No
    // end event follows, so the pointer is still pressed when the picture is made.
    InputEvent touch;
    touch.frame = 1;
    touch.type = InputEventType::TouchBegin;
    touch.position = Vector2{10, 10};
    world.GetService<InputSystem>().Post(touch);
    world.Step(0.02);

    UiScreenOptions options;
    // Twice the screen in both directions, so screen distances double in the picture.
    options.width = 160;
    options.height = 120;
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    ASSERT_TRUE(RenderUiScreenPixels(world, options, argb, width, height));
    int bright = 0;
    // The 70 x 30 label is centred on the screen, so it covers x 10 to 150 and y 30 to 90 here;
    // the scan stays inside, clear of its edges.
    for (int y = 45; y < 75; ++y)
        for (int x = 20; x < 140; ++x)
            bright += At(argb, width, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(bright, 20);  // the label's glyphs
    // The pressed pointer at (10, 10) on screen: (20, 100) in the picture.
    const Rgb pointer = At(argb, width, 20, 100);
    EXPECT_GT(pointer.r, 200);

    std::vector<std::uint8_t> png;
    ASSERT_TRUE(RenderUiScreenToPng(world, options, png));
    const test::DecodedPng decoded = test::DecodePng(png);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.width, 160);
    // The suffix goes before the extension, and the directory is kept.
    EXPECT_EQ(UiScreenPath("shots/menu.png"), "shots/menu-ui.png");
    EXPECT_TRUE(HasUiScreen(world));
}

TEST_F(UiScreenTest, BadOptionsAreRefusedWithAReason) {
    CaptureLogSink log;
    UiScreenOptions options;
    options.width = -1;
    // Filled beforehand, so that an untouched output can be told from a cleared one.
    std::vector<std::uint8_t> png{1, 2, 3};
    const PictureResult result = RenderUiScreenToPng(world, options, png);
    EXPECT_FALSE(result);
    EXPECT_EQ(png, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // An empty path is refused too. This comes after the error count, which covers the first call
    // alone.
    EXPECT_FALSE(RenderUiScreen(world, UiScreenOptions{}, ""));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The picture of one UI text, 160 x 60, the text centred in 20-pixel type.
std::vector<std::uint32_t> TextPicture(const std::string& words) {
    // A new world for each call keeps earlier text out, and the fixed sizes and options make two
    // results comparable pixel by pixel.
    World world;
    Screen::SetSize(160, 60);
    Canvas& canvas = world.CreateEntity<UiRect>("Canvas").AddComponent<Canvas>();
    Entity& label = world.CreateEntity<UiRect>("Label");
    label.GetTransform().SetParent(&canvas.GetTransform(), false);
    UiRect::Of(label.GetTransform())->SetSizeDelta({150, 40});
    Text& text = label.AddComponent<Text>();
    text.text = words;
    text.fontSize = 20;
    text.SetColor(Color::White());
    world.Step(0.02);
    UiScreenOptions options;
    options.width = 160;
    options.height = 60;
    options.drawRectangles = false;
    options.drawCaption = false;
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    EXPECT_TRUE(RenderUiScreenPixels(world, options, argb, width, height));
    return argb;
}

}  // namespace

// Text in every script the demo ships is shaped and drawn with real glyphs: a
// missing glyph would be drawn as the same empty box for every letter, so the
// words must differ, pixel by pixel in the label's region, from as many
// letters that no font has (private-use code points).
TEST(UiScreenTextTest, GreekRussianAndJapaneseShowTheirGlyphs) {
    const std::vector<std::uint32_t> missing = TextPicture("\uE000\uE001\uE002\uE003");
    for (const char* words :
         {"\u65E5\u672C\u8A9E", "\u0395\u03BB\u03BB\u03B7\u03BD", "\u0420\u0443\u0441\u0441"}) {
        SCOPED_TRACE(words);
        const std::vector<std::uint32_t> drawn = TextPicture(words);
        int ink = 0, differing = 0;
        for (int y = 15; y < 45; ++y) {
            for (int x = 10; x < 150; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 160 + x);
                ink += At(drawn, 160, x, y).r > 160 ? 1 : 0;
                differing += drawn[i] != missing[i] ? 1 : 0;
            }
        }
        // Both counts are needed: a blank label would differ from the empty boxes yet have no ink,
        // and the same boxes would have ink but no difference.
        EXPECT_GT(ink, 60);
        EXPECT_GT(differing, 100);
    }
}

}  // namespace platform
