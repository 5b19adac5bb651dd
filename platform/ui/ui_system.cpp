/*
 * Keeps the list of canvases and two queues of graphics, and works through them in a fixed order:
 * layout, then fades, then mesh rebuilds. Layout and fades run first so that graphics they mark
 * are rebuilt in the same frame. The queues hold Ref handles, and an entry whose graphic no longer
 * exists is skipped.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_graphic.h"

namespace platform {

UiSystem::UiSystem(World&) {}
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas that is already listed leaves the list as it is but still raises the
    // version.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
    ++version_;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    ++version_;
}

void UiSystem::QueueRebuild(UiGraphic& graphic) {
    rebuildQueue_.emplace_back(graphic);
}

void UiSystem::QueueFade(UiGraphic& graphic) {
    fading_.emplace_back(graphic);
}

void UiSystem::OnEndOfFrame(World& world) {
    LayOutCanvases();
    const Time& time = world.GetTime();
    if (!fading_.empty()) AdvanceFades(time.DeltaTime(), time.UnscaledDeltaTime());
    RebuildQueued();
}

void UiSystem::RebuildNow() {
    LayOutCanvases();
    RebuildQueued();
}

void UiSystem::LayOutCanvases() {
    // Enabled canvases only: a disabled one has left the list.
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        canvases_[i]->UpdateLayout();
}

void UiSystem::AdvanceFades(float scaledDelta, float unscaledDelta) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fading_.size(); ++i) {
        UiGraphic* graphic = fading_[i].TryGet();
        if (graphic == nullptr) continue;
        // Compacts in place, as kept never passes i: if the second of four fades ends, entries 2
        // and 3 move to slots 1 and 2, and resize drops the last slot.
        if (graphic->AdvanceFade(scaledDelta, unscaledDelta)) fading_[kept++] = fading_[i];
    }
    fading_.resize(kept);
}

void UiSystem::RebuildQueued() {
    // A rebuild may mark other graphics (or itself, for the next frame): those
    // marked while the queue is drained are rebuilt in the next pass.
    if (rebuildQueue_.empty()) return;
    // The swap leaves rebuildQueue_ empty to take new marks, so queuing during the loop cannot
    // invalidate its iterators.
    rebuilding_.swap(rebuildQueue_);
    for (const Ref<UiGraphic>& ref : rebuilding_) {
        UiGraphic* graphic = ref.TryGet();
        if (graphic == nullptr || !graphic->GeometryDirty()) continue;
        graphic->RebuildGeometry();
        ++rebuildCount_;
    }
    rebuilding_.clear();
}

}  // namespace platform
