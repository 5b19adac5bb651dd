#pragma once

#include "platform/core/object.h"
#include "platform/math/vector2.h"

namespace platform {

class Entity;

// One pointer event, as the handler hooks receive it. Positions and movements
// are in screen pixels, origin bottom-left.
struct PointerEvent {
    // The touch's finger id, or PointerEvents::MOUSE_POINTER for the mouse.
    int pointerId = 0;
    Vector2 position;
    // The movement since the previous frame's position of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // The topmost raycast-target graphic's entity under the pointer now, and
    // the one that was under it when it was pressed.
    Ref<Entity> hit;
    Ref<Entity> pressHit;
    bool pressed = false;
    bool dragging = false;
};

// Handler hooks: a component that derives from one of these receives that kind
// of event when the pointer's hit entity, or its nearest ancestor with an
// enabled component of that kind, is its entity. A hook that raises an error
// is logged with its component; the other pointers go on.
class PointerEnterHook {
  public:
    virtual ~PointerEnterHook() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class PointerExitHook {
  public:
    virtual ~PointerExitHook() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class PointerDownHook {
  public:
    virtual ~PointerDownHook() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHook {
  public:
    virtual ~PointerUpHook() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};
// A press and a release over the same click handler, without a drag between.
class PointerClickHook {
  public:
    virtual ~PointerClickHook() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};
// Drags go to the nearest entity (from the press's hit up) with a drag hook of
// any of the three kinds; each of its components gets the kinds it has.
class DragBeginHook {
  public:
    virtual ~DragBeginHook() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
class DragHook {
  public:
    virtual ~DragHook() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};
class DragEndHook {
  public:
    virtual ~DragEndHook() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace platform
