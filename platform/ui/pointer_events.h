#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform_watch.h"
#include "platform/core/world.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class Canvas;
class UiGraphic;

// The world's UI event system: turns touches and the mouse (the input
// service, live or from a scripted timeline) into pointer events on the
// topmost raycast-target graphic under each pointer. Runs at the start of
// each frame, right after the input of the frame is fixed and before the
// start hooks. Each touch is its own pointer (by finger id); the mouse (left
// button) is one more, MOUSE_POINTER. Made by the first enabled canvas.
//
// Topmost: canvases by sort order (higher on top), ties by the later enabled;
// within a canvas, hierarchy order, children over their parent and later
// siblings over earlier ones. A graphic below a UiGroup that blocks no hits
// is passed through; below a group that is not interactable it catches the
// pointer but no event is sent.
//
// Events: enter and exit when the pointer's hover target changes (the nearest
// entity with an enter or exit hook from the hit up); down on press; up on
// release to the entity that got the down; click on release when the release's
// click handler is the press's and no drag began; begin drag once the pointer
// has moved more than `dragThreshold` pixels from the press point; drag each
// frame the pointer moves while dragging (delta since the previous frame); end
// drag on release. See pointer_event.h for the hooks.
class PointerEvents final : public WorldSystem {
  public:
    static constexpr int MOUSE_POINTER = -1;
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    explicit PointerEvents(World& world);
    ~PointerEvents() override;

    float dragThreshold = DEFAULT_DRAG_THRESHOLD;

    void OnBeginFrame(World& world) override;

    // The topmost raycast-target graphic under a screen point whose groups let
    // it catch the pointer, or null.
    UiGraphic* Raycast(const Vector2& screen);

    // The pointers seen in the last frame (pictures show them).
    struct PointerState {
        int id = 0;
        Vector2 position;
        Vector2 lastPosition;
        Vector2 pressPosition;
        bool pressed = false;
        bool dragging = false;
        bool seen = false;
        Ref<Entity> hover;
        Ref<Entity> pressHit;
        Ref<Entity> downTarget;
        Ref<Entity> clickTarget;
        Ref<Entity> dragTarget;
    };
    const std::vector<PointerState>& Pointers() const { return pointers_; }

  private:
    struct HitEntry {
        UiGraphic* graphic;
        ObjectId id;                  // the graphic's: its pointer is used only while it is alive
        Rect bounds;                  // screen bounds of the quad
        std::array<Vector2, 4> quad;  // screen corners, when not an upright rectangle
        bool upright;
        bool followsCamera;  // a Camera or World canvas: re-projected at every use
    };

    void RefreshHitList();
    void BuildHitList();
    void Project(HitEntry& entry) const;
    static bool Inside(const HitEntry& entry, const Vector2& point);

    // Pointers by id: handlers run between the steps, so no reference to a
    // state is kept across a call that delivers events.
    PointerState& StateFor(int id);
    PointerState* Find(int id);
    void Press(int id, const Vector2& position);
    void Move(int id, const Vector2& position);
    void Release(int id, const Vector2& position);
    void UpdateHover(int id, Entity* hit);
    PointerEvent EventFor(const PointerState& p, Entity* hit, const Vector2& delta) const;
    Entity* HitEntity(const Vector2& position, bool& interactable);

    World& world_;
    std::vector<PointerState> pointers_;
    std::vector<HitEntry> hits_;  // topmost first
    std::vector<UiGraphic*> graphicsScratch_;
    std::vector<TransformWatch*> movedScratch_;
    TransformWatchList moved_;
    std::uint64_t uiVersion_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::vector<int> sortOrders_;
    Vector2 lastMouse_;
};

}  // namespace platform
