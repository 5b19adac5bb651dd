/*
 * Drives the interstitial component against the world's simulated advert service and reads the
 * result from the service's list of operations and from the log. Each test sets the outcome and
 * loading time first, then creates the component and steps frames of 0.05 s. The component
 * requests one advert, asks frame by frame whether it has loaded, shows it once and destroys it
 * when it goes away itself.
 */
#include "settings/interstitial_advertisment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/advert_service.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

using platform::AdvertOutcome;
using platform::AdvertService;
using platform::AdvertSettings;

class InterstitialTest : public SettingsFixture {
  protected:
    // Called before the component is created, so that its request already meets these settings.
    AdvertService& Network(AdvertOutcome outcome, float seconds = 1.0f) {
        AdvertSettings settings;
        settings.interstitialUnitId = "demo-interstitial";
        settings.loadSeconds = seconds;
        settings.outcome = outcome;
        AdvertService& network = world.GetService<AdvertService>();
        network.Configure(settings);
        return network;
    }
    InterstitialAdvertisment& Advert() {
        return world.CreateEntity("advert").AddComponent<InterstitialAdvertisment>();
    }
    std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }
};

TEST_F(InterstitialTest, WithoutNetworkItWaitsWithOneLineAndShowsNothing) {
    AdvertService& network = Network(AdvertOutcome::NeverLoads);
    Advert();
    Frames(200);
    EXPECT_EQ(Infos(), std::vector<std::string>{"Wait. Interstitial is loading..."});
    // Counts records of every level, so a warning or an error, which Infos() leaves out, fails
    // here too.
    EXPECT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(network.Operations(), (std::vector<std::string>{"create", "request", "load"}));
    EXPECT_EQ(network.Showing(), 0);
    EXPECT_GE(network.LoadedTests(), 199) << "tested once a frame";
}

TEST_F(InterstitialTest, ALoadedAdvertIsShownOnceWithBothLines) {
    AdvertService& network = Network(AdvertOutcome::Loads, 1.0f);
    Advert();
    // 19 frames are 0.95 s; the three after them reach 1.1 s, just past the loading time.
    Frames(19);
    EXPECT_EQ(network.Showing(), 0) << "not loaded before one second";
    Frames(3);
    EXPECT_EQ(network.Showing(), 1);
    // Two more seconds, in which a second show or a repeated log line would turn up in the exact
    // lists below.
    Frames(40);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Wait. Interstitial is loading...",
                                                 "Interstitial was loaded."}));
    EXPECT_EQ(network.Operations(), (std::vector<std::string>{"create", "request", "load", "loaded",
                                                              "show", "displayed"}));
    EXPECT_EQ(network.Calls().front().detail, "demo-interstitial");
}

TEST_F(InterstitialTest, ADeactivatedAdvertIsNeverShownAndEndsWithItsComponent) {
    AdvertService& network = Network(AdvertOutcome::Loads, 0.2f);
    InterstitialAdvertisment& advert = Advert();
    // Lets the request go out; loading takes 0.2 s, four frames, so the advert is still on its way
    // when the entity is switched off.
    Frames(1);
    advert.GetEntity().SetActive(false);  // ends the task
    Frames(20);
    EXPECT_EQ(network.Showing(), 0);
    advert.GetEntity().SetActive(true);
    Frames(5);
    EXPECT_EQ(network.Showing(), 0) << "one request per start; the task is gone";
    // The advert was requested but never shown, and it still has to be released with the
    // component.
    world.Destroy(&advert.GetEntity());
    Frames(1);
    EXPECT_EQ(network.Operations().back(), "destroy") << "no advert outlives its component";
}

TEST_F(InterstitialTest, ASceneLoadDestroysTheShownAdvert) {
    AdvertService& network = Network(AdvertOutcome::Loads, 0.0f);
    AddScene("menu",
             [](World& w) { w.CreateEntity("advert").AddComponent<InterstitialAdvertisment>(); });
    AddScene("level", [](World& w) { w.CreateEntity("ground"); });
    Load(0);
    Frames(3);
    ASSERT_EQ(network.Showing(), 1);
    // No frame is stepped before the checks, so the advert must be gone by the time the load
    // returns.
    Load(1);
    EXPECT_EQ(network.Showing(), 0);
    EXPECT_EQ(network.Operations().back(), "destroy");
}

}  // namespace
}  // namespace settings::testing
