/*
 * Forwards advert calls to the current world's network through a slot that both sides hold. The
 * constructor obtains the slot; later calls follow the slot's own service pointer rather than the
 * current world, so an advert stays with the network that created it.
 */
#include "platform/kits/interstitial_advert.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/kits/advert_service.h"
#include "platform/kits/detail/advert_slot.h"

namespace platform {

namespace {
constexpr std::string_view NO_WORLD = "Adverts: there is no world; the advert does nothing.";

AdvertService* CurrentNetwork() {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Error(NO_WORLD);
        return nullptr;
    }
    return &world->GetService<AdvertService>();
}
}  // namespace

AdRequest AdRequest::Builder::Build() const {
    if (AdvertService* network = CurrentNetwork()) network->RecordRequest();
    return {};
}

InterstitialAdvert::InterstitialAdvert(std::string_view adUnitId) {
    if (AdvertService* network = CurrentNetwork()) slot_ = network->Create(adUnitId);
}

InterstitialAdvert::~InterstitialAdvert() = default;

void InterstitialAdvert::LoadAd(const AdRequest& /*request*/) {
    if (slot_ && slot_->service != nullptr) slot_->service->Load(*slot_);
}

bool InterstitialAdvert::IsLoaded() const {
    return slot_ && slot_->service != nullptr && slot_->service->IsLoaded(*slot_);
}

void InterstitialAdvert::Show() {
    if (slot_ && slot_->service != nullptr) slot_->service->Show(*slot_);
}

void InterstitialAdvert::Destroy() {
    // The handle's own slot_ keeps the slot alive while the network drops its reference.
    if (slot_ && slot_->service != nullptr) slot_->service->Destroy(*slot_);
}

int InterstitialAdvert::Number() const {
    return slot_ ? slot_->number : 0;
}

// An advert created without a world has no slot and counts as destroyed; one whose network has
// gone keeps its last state.
bool InterstitialAdvert::Destroyed() const {
    return !slot_ || slot_->state == detail::AdvertSlot::State::Destroyed;
}

}  // namespace platform
