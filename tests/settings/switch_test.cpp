/*
 * Checks that the colours and knob position of a Switch follow its state and that StateChanged is
 * raised by clicks but not by SetStartState. The fixture puts a complete switch in the centre of
 * the screen and records the raised values. Taps travel through the input service and so cover hit
 * testing too, while other tests call the methods directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/settings/ui_fixture.h"

namespace settings::testing {
namespace {

class SwitchTest : public UiSettingsFixture {
  protected:
    // The canvas member is declared before the widget and so is initialised first, which the
    // widget needs for its parent.
    SwitchTest() : canvas(MakeCanvas()), widget(MakeSwitch(RectOf(canvas.GetEntity()), {0, 0})) {
        connection = widget.StateChanged.Subscribe([this](bool on) { raised.push_back(on); });
    }
    Vector2 KnobPosition() const {
        return UiRect::Of(widget.switchImage->GetEntity().GetTransform())->AnchoredPosition();
    }

    Canvas& canvas;
    Switch& widget;
    std::vector<bool> raised;
    // Declared after `raised`, so it disconnects before the vector that its handler writes to is
    // destroyed.
    platform::ScopedConnection connection;
};

TEST_F(SwitchTest, SetStartStateShowsTheStateAndNeverRaises) {
    // The repeated true covers setting a state that is already shown.
    for (const bool on : {true, true, false, true}) {
        widget.SetStartState(on);
        EXPECT_EQ(widget.IsOn(), on);
        EXPECT_EQ(widget.background->GetColor(),
                  on ? Color(0, 1, 0, 1) : Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(widget.switchImage->GetColor(), on ? Color(1, 1, 0, 1) : Color(1, 1, 1, 1));
        EXPECT_EQ(KnobPosition(), on ? Vector2(20, 0) : Vector2(-20, 0));
    }
    EXPECT_TRUE(raised.empty());
}

TEST_F(SwitchTest, ATapInvertsTheStateAndRaisesTheNewOne) {
    Tap({400, 300});  // the centre of the screen, on the switch
    EXPECT_TRUE(widget.IsOn());
    EXPECT_EQ(KnobPosition(), Vector2(20, 0));
    EXPECT_EQ(widget.background->GetColor(), Color(0, 1, 0, 1));
    Tap({420, 300});  // on the knob, which has no click handler of its own
    EXPECT_FALSE(widget.IsOn());
    EXPECT_EQ(KnobPosition(), Vector2(-20, 0));
    // The switch is 80 x 40 around (400, 300), reaching from x 360 to 440 and y 280 to 320, so
    // this tap misses it.
    Tap({700, 500});  // elsewhere
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

// Without markers, or without a knob, the colours that can change still do and
// nothing raises.
TEST_F(SwitchTest, MissingPartsAreSkipped) {
    Switch& noMarkers = MakeSwitch(RectOf(canvas.GetEntity()), {0, -100}, true, false);
    noMarkers.OnPointerClick({});
    EXPECT_TRUE(noMarkers.IsOn());
    EXPECT_EQ(noMarkers.switchImage->GetColor(), Color(1, 1, 0, 1));
    // With no marker to move to, the knob keeps the place MakeSwitch gave it although the switch
    // is on.
    EXPECT_EQ(UiRect::Of(noMarkers.switchImage->GetEntity().GetTransform())->AnchoredPosition(),
              Vector2(-20, 0));

    Switch& noKnob = MakeSwitch(RectOf(canvas.GetEntity()), {0, 100}, false, true);
    world.DestroyNow(noKnob.background.Get());
    noKnob.OnPointerClick({});
    noKnob.SetStartState(false);
    EXPECT_FALSE(noKnob.IsOn());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace settings::testing
