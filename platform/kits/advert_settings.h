#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

// What the reference advert network does with a load: it delivers the advert
// after `loadSeconds`, never answers (a device without network), or reports a
// failure (no fill).
enum class AdvertOutcome : std::uint8_t { Loads = 0, NeverLoads = 1, Fails = 2 };

template <>
struct EnumNames<AdvertOutcome> {
    static constexpr std::array<std::pair<AdvertOutcome, std::string_view>, 3> entries{{
        {AdvertOutcome::Loads, "Loads"},
        {AdvertOutcome::NeverLoads, "NeverLoads"},
        {AdvertOutcome::Fails, "Fails"},
    }};
};

// The project's advert settings, the built-in asset "Adverts": the ad unit
// identifier that the advert network issued for the game's account, and how
// the reference network behaves. A game that ships keeps the identifier here
// (never in code) and swaps the network behind the same headers.
class AdvertSettings : public Object {
  public:
    static constexpr std::string_view ASSET_NAME = "Adverts";

    std::string interstitialUnitId;
    // Unscaled seconds from a load request to the advert being ready.
    float loadSeconds = 1.0f;
    AdvertOutcome outcome = AdvertOutcome::Loads;

    static void Describe(TypeBuilder& t) {
        t.Field("interstitialUnitId", &AdvertSettings::interstitialUnitId)
            .Field("loadSeconds", &AdvertSettings::loadSeconds)
            .Field("outcome", &AdvertSettings::outcome);
    }
};

}  // namespace platform
