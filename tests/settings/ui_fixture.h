#pragma once
// The settings fixture with an 800 x 600 screen, an overlay canvas, helpers
// that build UI in a few lines, and touches posted to the input service.

#include <string>

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "settings/switch.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {

using platform::Canvas;
using platform::Color;
using platform::Slider;
using platform::Text;
using platform::UiImage;
using platform::UiRect;
using platform::Vector2;

class UiSettingsFixture : public SettingsFixture {
  protected:
    UiSettingsFixture() { platform::Screen::SetSize(800, 600); }

    static UiRect& RectOf(Entity& e) { return *UiRect::Of(e.GetTransform()); }

    Canvas& MakeCanvas() { return world.CreateEntity<UiRect>("Canvas").AddComponent<Canvas>(); }
    // A rectangle with fixed centred anchors at `position` under `parent`.
    UiRect& MakeRect(const std::string& name, platform::Transform& parent, Vector2 size,
                     Vector2 position = {0.0f, 0.0f}) {
        Entity& e = world.CreateEntity<UiRect>(name);
        e.GetTransform().SetParent(&parent, false);
        UiRect& rect = RectOf(e);
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // A switch at `position`: background image, knob image and the two markers.
    Switch& MakeSwitch(platform::Transform& parent, Vector2 position, bool knob = true,
                       bool markers = true) {
        UiRect& root = MakeRect("Switch", parent, {80, 40}, position);
        Switch& s = root.GetEntity().AddComponent<Switch>();
        s.background = root.GetEntity().AddComponent<UiImage>();
        if (knob)
            s.switchImage =
                MakeRect("Knob", root, {30, 30}, {-20, 0}).GetEntity().AddComponent<UiImage>();
        if (markers) {
            s.leftPos = MakeRect("Left", root, {1, 1}, {-20, 0});
            s.rightPos = MakeRect("Right", root, {1, 1}, {20, 0});
        }
        s.offBackGroundColor = Color(0.5f, 0.5f, 0.5f, 1);
        s.onBackGroundColor = Color(0, 1, 0, 1);
        s.offSwitchColor = Color(1, 1, 1, 1);
        s.onSwitchColor = Color(1, 1, 0, 1);
        return s;
    }
    Slider& MakeSlider(platform::Transform& parent) {
        Slider& slider =
            MakeRect("Slider", parent, {200, 20}, {0, 100}).GetEntity().AddComponent<Slider>();
        slider.SetWholeNumbers(true);
        return slider;
    }
    Text& MakeLabel(platform::Transform& parent) {
        return MakeRect("Label", parent, {200, 20}, {0, 140}).GetEntity().AddComponent<Text>();
    }

    // A tap (touch down and up) at a screen point, each in its own frame.
    void Tap(Vector2 point) {
        Touch(platform::InputEventType::TouchBegin, point);
        Frames(1);
        Touch(platform::InputEventType::TouchEnd, point);
        Frames(1);
    }

  private:
    void Touch(platform::InputEventType type, Vector2 point) {
        platform::InputEvent event;
        event.type = type;
        event.finger = 0;
        event.position = point;
        world.GetService<platform::InputSystem>().Post(event);
    }
};

}  // namespace settings::testing
