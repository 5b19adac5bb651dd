#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace platform {

class Canvas;
class UiGraphic;

// The UI's once-per-frame point, at the end of each frame (after deferred
// destruction and a requested scene load, before anything is drawn): root
// canvases lay themselves out from the screen, colour cross-fades advance by
// the frame's time, and every graphic marked for a rebuild (its dimensions,
// its colour, an explicit mark) rebuilds its mesh, once, whatever the number
// of marks. A frame in which nothing was marked visits no graphic.
//
// Also the registry of enabled canvases and graphics that the pointer events
// and the pictures walk. A world service: `world.GetService<UiSystem>()`.
class UiSystem final : public WorldSystem {
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void OnEndOfFrame(World& world) override;

    // The once-per-frame work without advancing the fades: pictures and tests
    // call it to see the meshes as the next frame would draw them.
    void RebuildNow();

    // The enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    // Grows whenever the set of canvases or graphics or a canvas's settings
    // change (readers compare it with the value they last saw).
    std::uint64_t Version() const { return version_; }
    // Graphics rebuilt since the world began (tests and benchmarks).
    std::uint64_t RebuildCount() const { return rebuildCount_; }

    // Called by the UI components.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void CanvasesChanged() { ++version_; }
    void GraphicsChanged() { ++version_; }
    void QueueRebuild(UiGraphic& graphic);
    void QueueFade(UiGraphic& graphic);

  private:
    void LayOutCanvases();
    void AdvanceFades(float scaledDelta, float unscaledDelta);
    void RebuildQueued();

    std::vector<Canvas*> canvases_;
    std::vector<Ref<UiGraphic>> rebuildQueue_;
    std::vector<Ref<UiGraphic>> rebuilding_;
    std::vector<Ref<UiGraphic>> fading_;
    std::uint64_t version_ = 1;
    std::uint64_t rebuildCount_ = 0;
};

}  // namespace platform
