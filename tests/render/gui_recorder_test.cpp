/*
 * Checks what the GUI calls made in components' GUI hooks record, frame by frame. A probe runs a
 * function given by the test, a world step triggers the pass, and the test reads the commands in
 * call order or in draw order. Commands and layout positions start afresh each frame, while the
 * colour lasts across components and frames and the depth stays with the component that set it.
 * Clicks are queued before a step and consumed in it. A last test makes the same static calls
 * without a world.
 */
#include "platform/render/gui_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/display.h"
#include "platform/render/gui.h"
#include "platform/render/gui_layout.h"
#include "platform/render/texture2d.h"

namespace platform {
namespace {

// Draws whatever the test gives it on each GUI pass.
struct GuiProbe : Component {
    std::function<void()> draw;
    // The check lets a probe exist before its function is set; calling an empty std::function
    // would throw.
    void OnGui() override {
        if (draw) draw();
    }
};

class GuiRecorderTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.02;

    // Fixes the screen size so that the width of automatic labels, 800, can be stated exactly. The
    // world is a member and therefore already built when this body runs.
    GuiRecorderTest() { world.GetService<Display>().SetSize(800, 600); }

    // Puts each probe on an entity of its own; the tests rely on probes drawing in the order they
    // were added. The function runs in later steps, so locals it captures by reference must
    // outlive those.
    GuiProbe& AddDrawer(const std::string& name, std::function<void()> draw) {
        GuiProbe& probe = world.CreateEntity(name).AddComponent<GuiProbe>();
        probe.draw = std::move(draw);
        return probe;
    }
    const std::vector<GuiCommand>& Commands() { return gui().Commands(); }
    GuiRecorder& gui() { return world.GetService<GuiRecorder>(); }

    CaptureLogSink log;
    World world;
};

TEST_F(GuiRecorderTest, EachFrameRecordsItsOwnCommandsInCallOrder) {
    // Lets the hook fall silent later while the component stays enabled.
    bool drawing = true;
    GuiProbe& hud = AddDrawer("Hud", [&] {
        if (!drawing) return;
        Gui::Box(Rect(10.0f, 20.0f, 125.0f, 65.0f), "Enemy");
        Gui::Label(Rect(0.0f, 10.0f, 300.0f, 50.0f), "Pres 1, 2 or 3 to spawn enemies");
        // No typing takes place, so the field hands back the text it was given. The check runs
        // inside the hook, in each frame that draws.
        EXPECT_EQ(Gui::TextField(Rect(12.0f, 40.0f, 120.0f, 20.0f), "Life:99"), "Life:99");
    });
    world.Step(FRAME);
    ASSERT_EQ(Commands().size(), 3u);
    EXPECT_EQ(Commands()[0].kind, GuiCommandKind::Box);
    EXPECT_EQ(Commands()[0].rect, Rect(10.0f, 20.0f, 125.0f, 65.0f));
    EXPECT_EQ(Commands()[0].text, "Enemy");
    EXPECT_EQ(Commands()[1].kind, GuiCommandKind::Label);
    EXPECT_EQ(Commands()[2].kind, GuiCommandKind::TextField);
    EXPECT_EQ(Commands()[2].text, "Life:99");
    for (const GuiCommand& c : Commands()) {
        EXPECT_EQ(c.source, hud.Id());
        EXPECT_EQ(c.sourceName, "Hud");
        EXPECT_FALSE(c.automaticLayout);
    }

    world.Step(FRAME);
    EXPECT_EQ(Commands().size(), 3u) << "the list starts afresh each frame";
    drawing = false;
    // A frame without calls must give an empty list and not keep the previous frame's commands.
    world.Step(FRAME);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(GuiRecorderTest, ColourTintsEverythingDrawnAfterItUntilSetAgain) {
    const Color yellow = Color::Yellow();
    AddDrawer("Enemy", [&] {
        Gui::Box(Rect(0.0f, 0.0f, 125.0f, 65.0f), "Enemy");
        Gui::SetColor(yellow);
        Gui::TextField(Rect(2.0f, 40.0f, 120.0f, 20.0f), "Hazard:NORMAL");
    });
    // Sets no colour of its own, so it shows what the enemy left behind.
    AddDrawer("Spawner", [] { Gui::Label(Rect(0.0f, 10.0f, 300.0f, 50.0f), "hint"); });

    world.Step(FRAME);
    ASSERT_EQ(Commands().size(), 3u);
    EXPECT_EQ(Commands()[0].color, Color::White());
    EXPECT_EQ(Commands()[1].color, yellow);
    EXPECT_EQ(Commands()[2].color, yellow) << "another component's label is tinted too";

    world.Step(FRAME);
    // This box is drawn before the frame's SetColor call and was white in the first frame; it is
    // yellow now because of the colour set one frame earlier.
    EXPECT_EQ(Commands()[0].color, yellow) << "the colour is not reset between frames";
    EXPECT_EQ(Gui::GetColor(), yellow);
}

TEST_F(GuiRecorderTest, DepthBelongsToTheComponentThatSetsIt) {
    Texture2D black(1, 1, "fade");
    black.SetPixel(0, 0, Color::Black());
    std::vector<int> fadersDepthOnEntry;
    std::vector<int> enemysDepth;
    // The fader draws first but must end up in front of everything else.
    AddDrawer("Fader", [&] {
        // Read before it is set, so each entry shows what was kept from the frame before: 0 at
        // first, then -2.
        fadersDepthOnEntry.push_back(Gui::GetDepth());
        Gui::SetDepth(-2);
        Gui::SetColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
        Gui::DrawTexture(Rect(0.0f, 0.0f, static_cast<float>(800), static_cast<float>(600)),
                         Ref<Texture2D>(black));
    });
    AddDrawer("Enemy", [&] {
        // Runs after the fader in the same frame and still reads 0, so the fader's depth does not
        // spread.
        enemysDepth.push_back(Gui::GetDepth());
        // Needed because colour, unlike depth, is shared: without it the box would take the
        // fader's half-transparent black.
        Gui::SetColor(Color::White());
        Gui::Box(Rect(10.0f, 10.0f, 125.0f, 65.0f), "Enemy");
    });
    world.Step(FRAME);
    world.Step(FRAME);

    EXPECT_EQ(fadersDepthOnEntry, (std::vector<int>{0, -2}));
    EXPECT_EQ(enemysDepth, (std::vector<int>{0, 0}));
    // Higher depths come first and so lie further back. The texture was recorded first, yet with
    // depth -2 it comes after the box at 0 and covers it.
    const std::vector<GuiCommand> order = gui().InDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].kind, GuiCommandKind::Box);
    EXPECT_EQ(order[0].depth, 0);
    EXPECT_EQ(order[1].kind, GuiCommandKind::Texture);
    EXPECT_EQ(order[1].depth, -2);
    EXPECT_EQ(order[1].texture, black.Id());
    EXPECT_EQ(order[1].textureName, "fade");
    EXPECT_EQ(order[1].color, Color(0.0f, 0.0f, 0.0f, 0.5f));
    // DrawTexture was called without a scale mode or blending, so these two are its defaults.
    EXPECT_EQ(order[1].scaleMode, ScaleMode::StretchToFill);
    EXPECT_TRUE(order[1].alphaBlend);
}

TEST_F(GuiRecorderTest, AutomaticLayoutStacksEachComponentsLabelsFromTheTop) {
    AddDrawer("Controller", [] {
        GuiLayout::Label("Click over sphere to aim to it");
        GuiLayout::Label("Press space to shoot.");
    });
    AddDrawer("Other", [] { GuiLayout::Label("other"); });
    // The second round shows that the stacking starts at the top again in each frame; otherwise
    // the first label would sit below those of the frame before.
    for (int frame = 0; frame < 2; ++frame) {
        world.Step(FRAME);
        ASSERT_EQ(Commands().size(), 3u);
        const float h = GuiRecorder::LAYOUT_LINE_HEIGHT;
        EXPECT_EQ(Commands()[0].rect, Rect(0.0f, 0.0f, 800.0f, h));
        EXPECT_EQ(Commands()[0].text, "Click over sphere to aim to it");
        EXPECT_EQ(Commands()[1].rect, Rect(0.0f, h, 800.0f, h));
        EXPECT_EQ(Commands()[1].text, "Press space to shoot.");
        // Another component starts at the top as well, so its label overlaps the controller's
        // first one.
        EXPECT_EQ(Commands()[2].rect, Rect(0.0f, 0.0f, 800.0f, h));
        for (const GuiCommand& c : Commands())
            EXPECT_TRUE(c.automaticLayout);
    }
}

TEST_F(GuiRecorderTest, AQueuedClickIsTakenByTheFirstButtonUnderItInTheNextFrame) {
    std::vector<std::string> clicks;
    AddDrawer("Menu", [&] {
        if (Gui::Button(Rect(0.0f, 0.0f, 100.0f, 30.0f), "Play")) clicks.push_back("Play");
        if (Gui::Button(Rect(0.0f, 0.0f, 100.0f, 30.0f), "Under")) clicks.push_back("Under");
        if (Gui::Button(Rect(0.0f, 40.0f, 100.0f, 30.0f), "Quit")) clicks.push_back("Quit");
    });
    world.Step(FRAME);
    // The point lies in Quit, which spans y 40 to 70, and below the two others, which end at 30.
    // Nothing happens until the next step draws the buttons.
    gui().QueueClick({50.0f, 50.0f});
    world.Step(FRAME);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit"}));
    EXPECT_TRUE(Commands()[2].clicked);
    EXPECT_FALSE(Commands()[0].clicked);

    // Lies in both Play and Under, which share a rectangle; Play is called first and takes the
    // click.
    gui().QueueClick({10.0f, 10.0f});
    world.Step(FRAME);
    // A further step without a new click shows that the first one was used up.
    world.Step(FRAME);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Play"}));

    gui().QueueClick({500.0f, 500.0f});  // over no button: dropped
    world.Step(FRAME);
    // Had the missed click been kept, it could get in the way of this one; exactly one more Quit
    // is expected.
    gui().QueueClick({10.0f, 50.0f});
    world.Step(FRAME);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Play", "Quit"}));
}

TEST_F(GuiRecorderTest, ATextureThatDoesNotExistIsRefused) {
    auto texture = std::make_unique<Texture2D>(1, 1);
    Ref<Texture2D> ref(*texture);
    // Destroys the texture while the reference still names it. The drawing call has to notice this
    // and treat the reference like the null passed on the next line of the hook.
    texture.reset();
    GuiProbe& probe = AddDrawer("Fader", [&] {
        Gui::DrawTexture(Rect(0.0f, 0.0f, 10.0f, 10.0f), ref);
        Gui::DrawTexture(Rect(0.0f, 0.0f, 10.0f, 10.0f), nullptr);
    });
    world.Step(FRAME);
    EXPECT_TRUE(Commands().empty());
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].text,
              "GUI DrawTexture was called without a texture; nothing is drawn.");
    // The error points at the component whose hook made the call, though the call itself names
    // none.
    EXPECT_EQ(log.Records()[0].contextId, probe.InstanceId());
}

// Uses no fixture, since that would create a world. The calls still return something a caller can
// go on with: false for the button and the unchanged text for the field.
TEST(GuiWithoutWorld, CallsAreLoggedAndIgnored) {
    CaptureLogSink log;
    Gui::Label(Rect(0.0f, 0.0f, 1.0f, 1.0f), "x");
    EXPECT_FALSE(Gui::Button(Rect(0.0f, 0.0f, 1.0f, 1.0f), "x"));
    EXPECT_EQ(Gui::TextField(Rect(), "kept"), "kept");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Gui::Label was called while no world exists; the call is ignored.",
                  "Gui::Button was called while no world exists; the call is ignored.",
                  "Gui::TextField was called while no world exists; the call is ignored."}));
}

}  // namespace
}  // namespace platform
