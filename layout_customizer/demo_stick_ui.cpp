/*
 * Moves a stick with the pointer and puts it back afterwards, using two coordinate forms. Dragging
 * writes the rectangle's world position, while the place to return to is kept as an anchored
 * position. That place is read at start and again on each onChangesApplied notice, which arrives
 * only between OnEnable and OnDisable.
 */
#include "layout_customizer/demo_stick_ui.h"

#include "layout_customizer/qx_layout_customizer.h"
#include "platform/core/entity.h"

namespace layout_customizer {

void DemoStickUI::OnEnable() {
    // With no customizer instance at this moment nothing is subscribed, and one that appears later
    // isn't noticed until the component is enabled again.
    if (qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance())
        customizer->onChangesApplied.Subscribe(*this, &DemoStickUI::OnLayoutChangesMade);
}

void DemoStickUI::OnDisable() {
    if (qx_LayoutCustomizer* customizer = qx_LayoutCustomizer::Instance())
        customizer->onChangesApplied.Unsubscribe(*this, &DemoStickUI::OnLayoutChangesMade);
}

void DemoStickUI::OnStart() {
    GetDefaultPosition();
}

void DemoStickUI::OnLayoutChangesMade() {
    GetDefaultPosition();
}

void DemoStickUI::GetDefaultPosition() {
    // Without a rectangle the previous rest position stays, which is zero or whatever was read
    // last.
    if (const platform::UiRect* rect = platform::UiRect::Of(GetTransform()))
        restPosition_ = rect->AnchoredPosition();
}

void DemoStickUI::OnBeginDrag(const platform::PointerEvent& event) {
    dragging_ = true;
    Follow(event);
}

void DemoStickUI::OnDrag(const platform::PointerEvent& event) {
    Follow(event);
}

void DemoStickUI::OnEndDrag(const platform::PointerEvent& /*event*/) {
    dragging_ = false;
    if (platform::UiRect* rect = platform::UiRect::Of(GetTransform()))
        rect->SetAnchoredPosition(restPosition_);
}

void DemoStickUI::Follow(const platform::PointerEvent& event) {
    platform::UiRect* rect = platform::UiRect::Of(GetTransform());
    if (rect == nullptr) return;
    // Starts from the current position so that only x and y follow the pointer and z keeps its
    // value.
    platform::Vector3 world = rect->Position();
    // Overlay canvases draw in screen pixels: the pointer's place is a world place.
    world.x = event.position.x;
    world.y = event.position.y;
    rect->SetPosition(world);
}

}  // namespace layout_customizer
