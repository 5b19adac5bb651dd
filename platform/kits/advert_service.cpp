// The reference advert network.
//
// Problem: gameplay requests, polls, shows and destroys interstitial adverts
// through an SDK; tests and the demo need the network's answers (a delay, no
// answer, a failure) and the player's closing tap to be chosen, repeatable and
// visible in a trace and in pictures.
//
// Assumptions: one main thread; at most one advert on screen; the project's
// "Adverts" asset is registered before the network is first used (a test may
// Configure it instead).
//
// Algorithm: each advert is a slot shared with its InterstitialAdvert handle.
// A load marks the slot Loading with a due time; the start of each frame turns
// due slots into Loaded (or Failed). Show on a loaded slot puts it on screen;
// the end of each frame closes it when the player tapped, clicked or pressed
// Escape, Space or Return in that frame (not in the frame it appeared), and
// otherwise draws it over the whole screen. Calls on a destroyed slot, or
// after the network is gone, do nothing.
#include "platform/kits/advert_service.h"

#include <cmath>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/kits/detail/advert_slot.h"
#include "platform/render/display.h"
#include "platform/render/gui_recorder.h"

namespace platform {

namespace {
constexpr std::string_view BAD_DELAY =
    "AdvertSettings: the load delay must be a finite number of seconds, 0 or more; the delay is "
    "kept.";
constexpr std::string_view NO_UNIT_ID =
    "Adverts: an interstitial was created without an ad unit identifier (set "
    "\"interstitialUnitId\" in the project's \"Adverts\" asset); it will not load.";
constexpr std::string_view SHOW_NOT_LOADED =
    "Adverts: Show was called on an interstitial that has not loaded; nothing is shown.";

bool Tapped(const InputSystem& input) {
    if (input.GetMouseButtonDown(0)) return true;
    for (const Touch& touch : input.Touches())
        if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) return true;
    return input.GetKeyDown(KeyCode::Escape) || input.GetKeyDown(KeyCode::Space) ||
           input.GetKeyDown(KeyCode::Return);
}
}  // namespace

std::string AdvertCall::ToString() const {
    std::string text = "frame " + std::to_string(frame) + " (" + std::to_string(time) + " s) ";
    text += advert != 0 ? "advert " + std::to_string(advert) + " " : "";
    text += operation;
    if (!detail.empty()) text += " " + detail;
    return text;
}

AdvertService::AdvertService(World& world) : world_(world) {
    if (const auto settings = Assets::Find<AdvertSettings>(AdvertSettings::ASSET_NAME))
        Configure(*settings);
}

AdvertService::~AdvertService() {
    for (const auto& slot : slots_)
        slot->service = nullptr;
}

void AdvertService::Configure(const AdvertSettings& settings) {
    unitId_ = settings.interstitialUnitId;
    outcome_ = settings.outcome;
    if (std::isfinite(settings.loadSeconds) && settings.loadSeconds >= 0.0f)
        loadSeconds_ = settings.loadSeconds;
    else
        Log::Error(BAD_DELAY);
}

std::vector<std::string> AdvertService::Operations() const {
    std::vector<std::string> operations;
    operations.reserve(calls_.size());
    for (const AdvertCall& call : calls_)
        operations.push_back(call.operation);
    return operations;
}

void AdvertService::Record(int advert, std::string_view operation, std::string detail) {
    AdvertCall& call = calls_.emplace_back();
    call.frame = world_.GetTime().FrameCount();
    call.time = world_.GetTime().UnscaledTimeSinceStart();
    call.advert = advert;
    call.operation = std::string(operation);
    call.detail = std::move(detail);
    callRecorded_.Invoke(calls_.back());
}

std::shared_ptr<detail::AdvertSlot> AdvertService::Create(std::string_view adUnitId) {
    auto slot = std::make_shared<detail::AdvertSlot>();
    slot->service = this;
    slot->number = nextNumber_++;
    slot->adUnitId = std::string(adUnitId);
    slots_.push_back(slot);
    Record(slot->number, "create", slot->adUnitId);
    if (slot->adUnitId.empty()) Log::Warning(NO_UNIT_ID);
    return slot;
}

void AdvertService::RecordRequest() {
    Record(0, "request");
}

void AdvertService::Load(detail::AdvertSlot& slot) {
    if (slot.state == detail::AdvertSlot::State::Destroyed) return;
    Record(slot.number, "load");
    slot.state = detail::AdvertSlot::State::Loading;
    slot.loadDue =
        world_.GetTime().UnscaledTimeSinceStartExact() + static_cast<double>(loadSeconds_);
}

bool AdvertService::IsLoaded(const detail::AdvertSlot& slot) {
    ++loadedTests_;
    return slot.state == detail::AdvertSlot::State::Loaded;
}

void AdvertService::Show(detail::AdvertSlot& slot) {
    if (slot.state == detail::AdvertSlot::State::Destroyed) return;
    Record(slot.number, "show");
    if (slot.state != detail::AdvertSlot::State::Loaded || showing_ != 0) {
        Log::Warning(SHOW_NOT_LOADED);
        return;
    }
    slot.state = detail::AdvertSlot::State::Shown;
    showing_ = slot.number;
    shownFrame_ = world_.GetTime().FrameCount();
    Record(slot.number, "displayed");
}

void AdvertService::Destroy(detail::AdvertSlot& slot) {
    if (slot.state == detail::AdvertSlot::State::Destroyed) return;
    Record(slot.number, "destroy");
    // A destroyed advert leaves the screen with its resources.
    if (showing_ == slot.number) showing_ = 0;
    slot.state = detail::AdvertSlot::State::Destroyed;
    slot.service = nullptr;
    std::erase_if(slots_, [&](const auto& held) { return held.get() == &slot; });
}

void AdvertService::Close() {
    if (showing_ == 0) return;
    for (const auto& slot : slots_)
        if (slot->number == showing_) slot->state = detail::AdvertSlot::State::Closed;
    Record(showing_, "closed");
    showing_ = 0;
}

void AdvertService::OnBeginFrame(World& world) {
    const double now = world.GetTime().UnscaledTimeSinceStartExact();
    for (const auto& slot : slots_) {
        if (slot->state != detail::AdvertSlot::State::Loading || now < slot->loadDue) continue;
        // Without an identifier no network would answer.
        if (outcome_ == AdvertOutcome::NeverLoads || slot->adUnitId.empty()) continue;
        if (outcome_ == AdvertOutcome::Fails) {
            slot->state = detail::AdvertSlot::State::Failed;
            Record(slot->number, "failed", "no fill");
        } else {
            slot->state = detail::AdvertSlot::State::Loaded;
            Record(slot->number, "loaded");
        }
    }
}

void AdvertService::OnEndOfFrame(World& world) {
    if (showing_ == 0) return;
    if (world.GetTime().FrameCount() > shownFrame_) {
        if (const InputSystem* input = world.FindService<InputSystem>(); input && Tapped(*input)) {
            Close();
            return;
        }
    }
    DrawOverlay();
}

void AdvertService::DrawOverlay() {
    GuiRecorder& gui = world_.GetService<GuiRecorder>();
    const Display& display = world_.GetService<Display>();
    // Drawn outside any component's GUI step: the anonymous slot takes the
    // depth; the global colour is put back for the next frame's components.
    if (!overlay_) {
        overlay_ = std::make_unique<Texture2D>(1, 1, "Advert");
        overlay_->SetPixel(0, 0, Color(0.12f, 0.13f, 0.18f, 1.0f));
        overlay_->Apply();
    }
    const float width = static_cast<float>(display.Width());
    const float height = static_cast<float>(display.Height());
    const Color tint = gui.GetColor();
    const int depth = gui.GetDepth();
    gui.SetColor(Color::White());
    gui.SetDepth(OVERLAY_DEPTH);
    gui.DrawTexture(Rect(0.0f, 0.0f, width, height), Ref<Texture2D>(overlay_.get()));
    gui.Label(Rect(0.0f, height * 0.5f - 20.0f, width, 40.0f),
              std::string(OVERLAY_TEXT) + " " + std::to_string(showing_) + " - tap to close");
    gui.SetDepth(depth);
    gui.SetColor(tint);
}

}  // namespace platform
