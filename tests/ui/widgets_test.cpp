/*
 * Drives sliders, toggles and buttons and compares what their listeners heard with the expected
 * sequence. The slider tests share a canvas, a 200 x 20 track and a subscription that appends each
 * notified value to a list, which some of them clear once their set-up is done. The toggle and
 * button tests call Click directly in a world of their own, with no pointer involved. The last
 * test binds listeners by operation name and looks at which overload runs and which errors are
 * logged.
 */
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

namespace platform {
namespace {

class SliderTest : public UiFixture {
  protected:
    // Each initialiser uses the member above it, so canvas, track and slider must keep this order.
    Canvas& canvas = MakeCanvas();
    UiRect& track = MakeRect("Slider", RectOf(canvas), {200, 20});
    Slider& slider = track.GetEntity().AddComponent<Slider>();
    std::vector<float> heard;
    Connection connection;

    void SetUp() override {
        connection = slider.onValueChanged.Subscribe([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ClampsAndNotifiesOnlyWhenTheStoredValueChanges) {
    slider.SetValue(0.25f);
    slider.SetValue(0.25f);  // same value: no notification
    slider.SetValue(4.0f);   // clamped to the maximum
    slider.SetValue(-1.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, AChangeOfRangeThatMovesTheValueNotifies) {
    slider.SetMaxValue(10.0f);
    slider.SetValue(6.0f);
    heard.clear();
    slider.SetMinValue(2.0f);  // 6 stays: nothing heard
    slider.SetMaxValue(5.0f);  // 6 becomes 5
    // With the bounds crossed, minimum 5.5 over maximum 5, the value takes the minimum. Callers
    // that move both bounds one at a time can pass through this state and hear a value for it.
    slider.SetMinValue(5.5f);  // above the maximum for a moment: kept between the two
    slider.SetMaxValue(8.0f);
    slider.SetMinValue(7.0f);  // 5.5 becomes 7
    EXPECT_EQ(heard, (std::vector<float>{5.0f, 5.5f, 7.0f}));
}

// The 2.5 tells this rule from rounding halves up, which would give 3; the 3.5 tells it from
// rounding halves down, which would also give 3.
TEST_F(SliderTest, WholeNumbersRoundHalfToEven) {
    slider.SetMaxValue(6.0f);
    slider.SetValue(2.5f);
    heard.clear();
    slider.SetWholeNumbers(true);  // 2.5 becomes 2
    slider.SetValue(3.5f);         // 4
    slider.SetValue(4.4f);         // stays 4: nothing heard
    EXPECT_EQ(heard, (std::vector<float>{2.0f, 4.0f}));
}

TEST_F(SliderTest, ThePointerSetsTheValueUnderItAndMovesTheHandle) {
    UiRect& area = MakeRect("Handle Area", track, {0, 0});
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 1});
    UiRect& handle = MakeRect("Handle", area, {20, 20});
    handle.GetEntity().AddComponent<UiImage>();
    slider.handleRect = &handle;
    slider.SetMinValue(0.5f);
    slider.SetMaxValue(1.5f);
    slider.SetValue(1.0f);
    // Value 1 is halfway from 0.5 to 1.5, so the handle sits at the middle of the track, which is
    // the middle of the 800 x 600 screen.
    EXPECT_VEC3_NEAR(handle.Position(), Vector3(400, 300, 0));
    track.GetEntity().AddComponent<UiImage>();
    heard.clear();
    // The track spans x 300 to 500 on screen.
    TouchBegin(0, {350, 300});
    // The value is the minimum plus (x - 300) / 200 of the range: 350 gives 0.5 + 0.25 = 0.75 and
    // 480 gives 0.5 + 0.9 = 1.4. The press is away from the handle, which spans 390 to 410, so the
    // value jumps to the pointer at once.
    Step();
    TouchMove(0, {480, 305});
    Step();
    TouchMove(0, {600, 305});  // beyond the end: the maximum
    Step();
    TouchEnd(0, {600, 305});
    Step();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0.75f, 1e-5f);
    EXPECT_NEAR(heard[1], 1.4f, 1e-5f);
    EXPECT_NEAR(heard[2], 1.5f, 1e-5f);
    EXPECT_VEC3_NEAR(handle.Position(), Vector3(500, 300, 0));
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheValueAlongTheDirection) {
    UiRect& fill = MakeRect("Fill", track, {0, 0});
    UiRect& handle = MakeRect("Handle", track, {10, 10});
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    struct Case {
        SliderDirection direction;
        int axis;
        float fillMin, fillMax, handle;
    };
    // At 0.25 the reversed directions fill from 0.75 to 1, and the handle stands at the fill's
    // moving edge, 1 - 0.25 = 0.75.
    const Case cases[] = {{SliderDirection::LeftToRight, 0, 0.0f, 0.25f, 0.25f},
                          {SliderDirection::RightToLeft, 0, 0.75f, 1.0f, 0.75f},
                          {SliderDirection::BottomToTop, 1, 0.0f, 0.25f, 0.25f},
                          {SliderDirection::TopToBottom, 1, 0.75f, 1.0f, 0.75f}};
    for (const Case& c : cases) {
        slider.direction = c.direction;
        // From the second round on, the value is still 0.25 from the round before, and setting it
        // again would be no change; going by way of 0.5 makes the 0.25 a real one under the new
        // direction.
        slider.SetValue(0.5f);
        slider.SetValue(0.25f);
        EXPECT_FLOAT_EQ(fill.AnchorMin()[c.axis], c.fillMin);
        EXPECT_FLOAT_EQ(fill.AnchorMax()[c.axis], c.fillMax);
        EXPECT_FLOAT_EQ(handle.AnchorMin()[c.axis], c.handle);
        EXPECT_FLOAT_EQ(handle.AnchorMax()[c.axis], c.handle);
    }
}

TEST(ToggleTest, AClickInvertsItAndNotifiesWithTheNewState) {
    World world;
    Toggle& toggle = world.CreateEntity<UiRect>("Hide").AddComponent<Toggle>();
    std::vector<bool> heard;
    auto connection = toggle.onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(toggle.IsOn());
    toggle.Click();
    toggle.SetIsOn(false);  // already off: nothing heard
    // Turns it back on unheard, which is why the next click gives a second false in a row.
    toggle.SetIsOnWithoutNotify(true);
    toggle.Click();
    toggle.interactable = false;
    toggle.Click();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

// Listeners bound with a fixed argument, to operations of one name that take
// different argument types.
struct Receiver : Component {
    std::vector<std::string> calls;
    void Move(int direction) { calls.push_back("Move " + std::to_string(direction)); }
    void NextLevelButton(int index) { calls.push_back("index " + std::to_string(index)); }
    void NextLevelButton(std::string name) { calls.push_back("name " + name); }
    void Opacity(float value) { calls.push_back("Opacity " + std::to_string(value)); }
    void Hide(bool hide) { calls.push_back(hide ? "Hide true" : "Hide false"); }
    static void Describe(TypeBuilder& t) {
        // A member name with two overloads does not say which one is meant, so each cast picks
        // one. Both are registered under one name, leaving the argument type to tell them apart.
        t.Operation("Move", &Receiver::Move)
            .Operation("NextLevelButton",
                       static_cast<void (Receiver::*)(int)>(&Receiver::NextLevelButton))
            .Operation("NextLevelButton",
                       static_cast<void (Receiver::*)(std::string)>(&Receiver::NextLevelButton))
            .Operation("Opacity", &Receiver::Opacity)
            .Operation("Hide", &Receiver::Hide);
    }
};

TEST(ListenerArguments, FixedArgumentsChooseTheOverloadAndEventValuesPassThrough) {
    World world;
    CaptureLogSink log;
    Receiver& receiver = world.CreateEntity("Window").AddComponent<Receiver>();
    Button& button = world.CreateEntity("Step").AddComponent<Button>();
    // The listeners run in the order they are added, which the expected list depends on.
    button.onClick.AddPersistentCall(receiver, "Move", ListenerArgument::Of(-2));
    button.onClick.AddPersistentCall(receiver, "NextLevelButton", ListenerArgument::Of(3));
    button.onClick.AddPersistentCall(receiver, "NextLevelButton", ListenerArgument::Of("Menu"));
    button.onClick.AddPersistentCall(receiver, "Hide", ListenerArgument::Of(true));
    button.Click();
    Slider& slider = world.CreateEntity<UiRect>("Opacity").AddComponent<Slider>();
    // No fixed argument here, so the listener gets the event's own 0.5; the next one gets 0.25
    // whatever the slider says.
    slider.onValueChanged.AddPersistentCall(receiver, "Opacity");
    slider.onValueChanged.AddPersistentCall(receiver, "Opacity", ListenerArgument::Of(0.25f));
    slider.SetValue(0.5f);
    EXPECT_EQ(receiver.calls,
              (std::vector<std::string>{"Move -2", "index 3", "name Menu", "Hide true",
                                        "Opacity 0.500000", "Opacity 0.250000"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A wrong argument type or a missing operation: one error each, the others run.
    receiver.calls.clear();
    // Drops the first four bindings, so the calls and errors below come from the next four alone.
    button.onClick.PersistentCalls().clear();
    button.onClick.AddPersistentCall(receiver, "Move", ListenerArgument::Of("left"));
    button.onClick.AddPersistentCall(receiver, "Jump");
    button.onClick.AddPersistentCall(receiver, "Move");  // the click gives no int
    // Placed last to show that three skipped listeners do not stop the one after them.
    button.onClick.AddPersistentCall(receiver, "Move", ListenerArgument::Of(1));
    button.Click();
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Move 1"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "The operation 'Move' of 'Receiver' takes no string; the listener is skipped.",
                  "'Receiver' has no operation 'Jump'; the listener is skipped.",
                  "The operation 'Move' takes a int, which the event does not give; the "
                  "listener is skipped."}));
}

}  // namespace
}  // namespace platform
