/*
 * Requests an advert at start and leaves a task to show it once loaded. The two share
 * interstitial_, which the task reads afresh at each test, so it follows the member and not one
 * particular advert.
 */
#include "settings/interstitial_advertisment.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/kits/advert_service.h"

namespace settings {

void InterstitialAdvertisment::OnStart() {
    RequestInterstitial();
}

void InterstitialAdvertisment::OnDestroy() {
    // Destroy is called through the pointer, so it has to come before the reset.
    if (interstitial_) interstitial_->Destroy();
    interstitial_.reset();
}

void InterstitialAdvertisment::RequestInterstitial() {
    if (interstitial_) interstitial_->Destroy();
    // The identifier is the project's, as the network was configured with it.
    const std::string& unitId =
        GetWorld().GetService<platform::AdvertService>().InterstitialUnitId();
    interstitial_ = std::make_unique<platform::InterstitialAdvert>(unitId);
    interstitial_->LoadAd(platform::AdRequest::Builder().Build());
    StartTask(ShowInterstitial());
}

platform::Task InterstitialAdvertisment::ShowInterstitial() {
    platform::Log::Info(WAITING, this);
    // The null test comes first because interstitial_ can be empty; Show is reached only after
    // both conditions held.
    co_await platform::Until{[this] { return interstitial_ && interstitial_->IsLoaded(); }};
    interstitial_->Show();
    platform::Log::Info(LOADED, this);
}

}  // namespace settings
