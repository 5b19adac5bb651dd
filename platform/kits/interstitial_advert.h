#pragma once

#include <memory>
#include <string_view>

namespace platform {

namespace detail {
struct AdvertSlot;
}

// An ad request. The reference network takes no targeting options; the builder
// is kept so that gameplay reads the same with a network that has some. Each
// build is recorded by the current world's network.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const;
    };
};

// One interstitial (full-screen) advert of the advert network of the current
// world. Created for an ad unit identifier; loaded with a request; once loaded
// it can be shown, and it is displayed over the game until the player closes
// it. Destroy releases it: afterwards every call does nothing and IsLoaded is
// false. The object does not destroy the advert by itself: its holder does.
// Safe after the world has gone (every call then does nothing).
class InterstitialAdvert {
  public:
    explicit InterstitialAdvert(std::string_view adUnitId);
    ~InterstitialAdvert();
    InterstitialAdvert(const InterstitialAdvert&) = delete;
    InterstitialAdvert& operator=(const InterstitialAdvert&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    // The advert's number in the network's record (0 without a world).
    int Number() const;
    bool Destroyed() const;

  private:
    std::shared_ptr<detail::AdvertSlot> slot_;
};

}  // namespace platform
