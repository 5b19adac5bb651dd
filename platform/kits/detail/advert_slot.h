#pragma once

#include <string>

namespace platform {

class AdvertService;

namespace detail {

// One advert as the network keeps it; shared by the network and the
// InterstitialAdvert that made it. The network clears `service` when it goes.
struct AdvertSlot {
    enum class State { Created, Loading, Loaded, Failed, Shown, Closed, Destroyed };

    AdvertService* service = nullptr;
    int number = 0;
    std::string adUnitId;
    State state = State::Created;
    double loadDue = 0.0;  // unscaled time at which a load completes
};

}  // namespace detail
}  // namespace platform
