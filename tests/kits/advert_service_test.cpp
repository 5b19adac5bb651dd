/*
 * Plays the life of a full-screen advert against a simulated network, in frames of a tenth of a
 * second. An InterstitialAdvert passes its calls to the AdvertService of a World; running frames
 * lets the load delay pass, draws the shown advert through the GuiRecorder and delivers posted
 * input, which closes it. The service keeps an ordered list of operations, and most tests compare
 * it or the captured log with what they expect. Settings have to be in place before an advert asks
 * to load.
 */
#include "platform/kits/advert_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/kits/interstitial_advert.h"
#include "platform/render/gui_recorder.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

using Ops = std::vector<std::string>;

// The log sink is declared before the world, so it exists first and is destroyed last, and
// messages from the world's setup and teardown have somewhere to go.
class AdvertServiceTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.1;

    AdvertService& Network(AdvertOutcome outcome, float seconds = 0.5f) {
        AdvertSettings settings;
        settings.interstitialUnitId = "unit-7";
        settings.loadSeconds = seconds;
        settings.outcome = outcome;
        AdvertService& network = world.GetService<AdvertService>();
        network.Configure(settings);
        return network;
    }
    // Leaves "create", "request" and "load" in the operations; no answer can come until frames are
    // run.
    std::unique_ptr<InterstitialAdvert> Loading() {
        auto advert = std::make_unique<InterstitialAdvert>("unit-7");
        advert->LoadAd(AdRequest::Builder().Build());
        return advert;
    }
    // The full-screen panel of the advert on screen, or null.
    const GuiCommand* Overlay() {
        // The depth alone is not enough to tell the panel from other drawing at that depth, so the
        // kind is checked as well. The result points into the recorder's commands: use it before
        // running another frame.
        for (const GuiCommand& c : world.GetService<GuiRecorder>().Commands())
            if (c.depth == AdvertService::OVERLAY_DEPTH && c.kind == GuiCommandKind::Texture)
                return &c;
        return nullptr;
    }
    void Post(InputEvent event) { world.GetService<InputSystem>().Post(event); }

    CaptureLogSink log;
    World world;
};

TEST_F(AdvertServiceTest, LoadsAfterTheDelayShowsFullScreenAndClosesOnATap) {
    AdvertService& network = Network(AdvertOutcome::Loads, 0.5f);
    Screen::SetSize(640, 360);
    auto advert = Loading();
    // Four frames are 0.4 s, short of the 0.5 s delay. Two more make 0.6 s, so the test does not
    // depend on how the sum rounds at exactly 0.5.
    world.Run(4, FRAME);
    EXPECT_FALSE(advert->IsLoaded());
    world.Run(2, FRAME);
    ASSERT_TRUE(advert->IsLoaded());
    advert->Show();
    EXPECT_EQ(network.Showing(), advert->Number());
    // Show() takes effect on Showing() at once, but the panel is drawn by a frame, so one has to
    // run before looking for it.
    world.Run(1, FRAME);
    const GuiCommand* overlay = Overlay();
    ASSERT_NE(overlay, nullptr) << "drawn in the GUI pass while shown";
    EXPECT_EQ(overlay->rect, Rect(0, 0, 640, 360));
    EXPECT_EQ(overlay->color, Color::White());

    InputEvent tap;
    tap.type = InputEventType::TouchBegin;
    tap.position = Vector2(100, 100);
    Post(tap);
    // One frame both handles the posted tap and draws the GUI, and the panel is already gone from
    // that frame.
    world.Run(1, FRAME);
    EXPECT_EQ(network.Showing(), 0);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(network.Operations(),
              (Ops{"create", "request", "load", "loaded", "show", "displayed", "closed"}));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(AdvertServiceTest, AKeyClosesItAndTheGuiColourIsLeftAsItWas) {
    AdvertService& network = Network(AdvertOutcome::Loads, 0.0f);
    // The panel is drawn in white, so a colour left behind would be white instead of this
    // half-transparent black.
    world.GetService<GuiRecorder>().SetColor(Color(0, 0, 0, 0.5f));
    auto advert = Loading();
    // With a delay of zero, a single frame is still needed before the advert is ready.
    world.Run(1, FRAME);
    advert->Show();
    world.Run(2, FRAME);
    EXPECT_EQ(world.GetService<GuiRecorder>().GetColor(), Color(0, 0, 0, 0.5f));
    InputEvent key;
    key.type = InputEventType::KeyDown;
    key.key = KeyCode::Escape;
    Post(key);
    world.Run(1, FRAME);
    EXPECT_EQ(network.Showing(), 0);
}

TEST_F(AdvertServiceTest, NeverAndFailedLoadsAreNeverReady) {
    for (const AdvertOutcome outcome : {AdvertOutcome::NeverLoads, AdvertOutcome::Fails}) {
        // Loading() names no world, yet its operations are expected in this one's service, so the
        // world must be made before the advert.
        World fresh;
        AdvertSettings settings;
        settings.interstitialUnitId = "unit-7";
        settings.outcome = outcome;
        AdvertService& network = fresh.GetService<AdvertService>();
        network.Configure(settings);
        auto advert = Loading();
        // Five seconds, so that a late answer would be noticed.
        fresh.Run(50, FRAME);
        EXPECT_FALSE(advert->IsLoaded());
        // A refused show leaves "show" without "displayed" and logs one warning. A failed load
        // adds no warning of its own, so the count is the same for both outcomes.
        advert->Show();
        EXPECT_EQ(network.Showing(), 0);
        const Ops expected = outcome == AdvertOutcome::Fails
                                 ? Ops{"create", "request", "load", "failed", "show"}
                                 : Ops{"create", "request", "load", "show"};
        EXPECT_EQ(network.Operations(), expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the show on an unloaded advert";
        // The sink belongs to the fixture and outlives each round's world; without this the second
        // round would count two warnings.
        log.Clear();
    }
}

TEST_F(AdvertServiceTest, ADestroyedAdvertIgnoresEveryCallAndLeavesTheScreen) {
    AdvertService& network = Network(AdvertOutcome::Loads, 0.0f);
    auto advert = Loading();
    world.Run(1, FRAME);
    advert->Show();
    // Destroying an advert on screen takes it off without a "closed" operation.
    advert->Destroy();
    EXPECT_EQ(network.Showing(), 0);
    // The request is built before the advert can ignore it, which is why the list ends in
    // "request" with no second "load".
    advert->LoadAd(AdRequest::Builder().Build());
    advert->Show();
    advert->Destroy();
    EXPECT_FALSE(advert->IsLoaded());
    EXPECT_TRUE(advert->Destroyed());
    EXPECT_EQ(network.Operations(), (Ops{"create", "request", "load", "loaded", "show", "displayed",
                                         "destroy", "request"}));
}

TEST_F(AdvertServiceTest, SettingsComeFromTheProjectAsset) {
    auto asset = std::make_shared<AdvertSettings>();
    asset->interstitialUnitId = "from-project";
    asset->loadSeconds = 2.5f;
    asset->outcome = AdvertOutcome::Fails;
    // Registered before the new world and its service exist, since nothing calls Configure() here.
    Assets::Register(std::string(AdvertSettings::ASSET_NAME), asset);
    World fresh;
    const AdvertService& network = fresh.GetService<AdvertService>();
    EXPECT_EQ(network.InterstitialUnitId(), "from-project");
    EXPECT_FLOAT_EQ(network.LoadSeconds(), 2.5f);
    EXPECT_EQ(network.Outcome(), AdvertOutcome::Fails);
    // Registered assets are global and would otherwise reach the tests that follow.
    Assets::Clear();
}

TEST_F(AdvertServiceTest, BadDelayAndMissingIdentifierAreReported) {
    AdvertService& network = world.GetService<AdvertService>();
    AdvertSettings settings;
    settings.loadSeconds = -1.0f;
    network.Configure(settings);
    // A negative delay is replaced by one second and logged as an error.
    EXPECT_FLOAT_EQ(network.LoadSeconds(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    InterstitialAdvert advert("");
    advert.LoadAd(AdRequest::Builder().Build());
    // Three seconds, well past the one-second delay, so the missing identifier is what keeps the
    // advert from loading.
    world.Run(30, FRAME);
    EXPECT_FALSE(advert.IsLoaded()) << "no identifier, no answer";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// The advert is owned outside the block, so its world is destroyed first and the calls below must
// not reach into it.
TEST_F(AdvertServiceTest, AnAdvertOutlivingItsWorldDoesNothing) {
    std::unique_ptr<InterstitialAdvert> advert;
    {
        World other;
        advert = std::make_unique<InterstitialAdvert>("unit-7");
    }
    advert->LoadAd(AdRequest{});
    advert->Show();
    advert->Destroy();
    EXPECT_FALSE(advert->IsLoaded());
}

}  // namespace
}  // namespace platform
