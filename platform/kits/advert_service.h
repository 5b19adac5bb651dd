#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/kits/advert_settings.h"
#include "platform/render/texture2d.h"

namespace platform {

// One call made on the advert network, or one thing it did (an advert loaded,
// failed, was displayed or closed), in the order they happened.
struct AdvertCall {
    std::uint64_t frame = 0;  // Time::FrameCount() when it happened
    float time = 0.0f;        // unscaled time since start
    int advert = 0;           // the advert's number, from 1 in order of creation; 0 for
                              // a request, which belongs to no advert
    std::string operation;    // "create", "request", "load", "loaded", "failed", "show",
                              // "displayed", "closed", "destroy"
    std::string detail;       // the ad unit identifier for "create"; why, for refusals

    // "frame 12 (0.2 s) advert 1 show", for runners and failure messages.
    std::string ToString() const;
};

namespace detail {
struct AdvertSlot;
}

// The world's reference advert network: deterministic and scripted by the
// project's AdvertSettings (the asset "Adverts", read on first use; Configure
// replaces them), so that tests and the runner decide what happens. A load
// completes after `loadSeconds` of unscaled time (checked at the start of each
// frame), never, or fails. A shown advert covers the whole screen until a tap,
// a click or Escape, Space or Return closes it; while it is shown it is drawn
// into the GUI pass of every frame in front of everything, an opaque panel
// with a caption (pictures show it).
// Every call and every display is recorded (Calls) and announced (CallRecorded,
// for a trace). Loaded tests are counted rather than recorded: a game asks once
// a frame.
//
// Gameplay uses InterstitialAdvert (interstitial_advert.h), not this class.
class AdvertService final : public WorldSystem {
  public:
    static constexpr int OVERLAY_DEPTH = -1000;
    static constexpr std::string_view OVERLAY_TEXT = "Advert";

    explicit AdvertService(World& world);
    ~AdvertService() override;
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    // The project's settings replaced (a negative or non-finite delay is
    // refused with a logged error and the delay kept).
    void Configure(const AdvertSettings& settings);
    const std::string& InterstitialUnitId() const { return unitId_; }
    float LoadSeconds() const { return loadSeconds_; }
    AdvertOutcome Outcome() const { return outcome_; }

    const std::vector<AdvertCall>& Calls() const { return calls_; }
    // Operations of the recorded calls, "load", "show", ... (tests).
    std::vector<std::string> Operations() const;
    Event<const AdvertCall&>& CallRecorded() { return callRecorded_; }
    int LoadedTests() const { return loadedTests_; }

    // The advert on screen, 0 when none.
    int Showing() const { return showing_; }
    // Closes the advert on screen as a tap would.
    void Close();

    void OnBeginFrame(World& world) override;
    void OnEndOfFrame(World& world) override;

    // ---- used by InterstitialAdvert ----
    std::shared_ptr<detail::AdvertSlot> Create(std::string_view adUnitId);
    void Load(detail::AdvertSlot& slot);
    bool IsLoaded(const detail::AdvertSlot& slot);
    void Show(detail::AdvertSlot& slot);
    void Destroy(detail::AdvertSlot& slot);
    void RecordRequest();

  private:
    void Record(int advert, std::string_view operation, std::string detail = {});
    void DrawOverlay();

    World& world_;
    std::string unitId_;
    float loadSeconds_ = 1.0f;
    AdvertOutcome outcome_ = AdvertOutcome::Loads;
    std::vector<std::shared_ptr<detail::AdvertSlot>> slots_;
    std::vector<AdvertCall> calls_;
    Event<const AdvertCall&> callRecorded_;
    int nextNumber_ = 1;
    int showing_ = 0;
    std::uint64_t shownFrame_ = 0;
    int loadedTests_ = 0;
    std::unique_ptr<Texture2D> overlay_;  // made for the first display
};

}  // namespace platform
