#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/task.h"
#include "platform/kits/interstitial_advert.h"

namespace settings {

// Requests one interstitial advert when it starts and shows it as soon as it
// has loaded; a resumable task tests once a frame. An advert that never loads
// leaves the task waiting for the component's life. The task ends with the
// component or its entity's deactivation, and then nothing is shown. The held
// advert is destroyed through the network when the component ends, so that no
// advert outlives its scene.
class InterstitialAdvertisment : public platform::Component {
  public:
    static constexpr std::string_view WAITING = "Wait. Interstitial is loading...";
    static constexpr std::string_view LOADED = "Interstitial was loaded.";

    void OnStart() override;
    void OnDestroy() override;

    // The advert held now, or null (tests, tools).
    const platform::InterstitialAdvert* Interstitial() const { return interstitial_.get(); }

    static void Describe(platform::TypeBuilder& /*t*/) {}

  private:
    void RequestInterstitial();
    platform::Task ShowInterstitial();

    std::unique_ptr<platform::InterstitialAdvert> interstitial_;
};

}  // namespace settings
