#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

// The demo's floating stick: while dragged its rectangle follows the pointer,
// and when the drag ends it returns to its rest position. The rest position is
// its anchored position at start, read again whenever the customizer applies a
// new layout (the player may have moved it).
class DemoStickUI : public platform::Component,
                    public platform::DragBeginHook,
                    public platform::DragHook,
                    public platform::DragEndHook {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void OnBeginDrag(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnEndDrag(const platform::PointerEvent& event) override;

    // The customizer applied a layout: the rest position is where the stick is now.
    void OnLayoutChangesMade();
    void GetDefaultPosition();

    platform::Vector2 RestPosition() const { return restPosition_; }
    bool Dragging() const { return dragging_; }

    static void Describe(platform::TypeBuilder& t) {
        t.Operation("OnLayoutChangesMade", &DemoStickUI::OnLayoutChangesMade)
            .Property("RestPosition", &DemoStickUI::RestPosition)
            .Property("Dragging", &DemoStickUI::Dragging);
    }

  private:
    void Follow(const platform::PointerEvent& event);

    platform::Vector2 restPosition_;
    bool dragging_ = false;
};

}  // namespace layout_customizer
