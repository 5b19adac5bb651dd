/*
 * Runs the same checks on two screen fader types, whose overlay opacity is a balance that rises in
 * the In state, falls in Out and is held at a limit in InEnd and OutEnd. Each test builds a fader
 * through Make, overwrites its balance, state or speed, steps frames and compares the fields with
 * what was recorded as drawn. Creation sets the balance itself, so a test has to write its own
 * value after Make. A frame draws the balance from before its own step, so while fading the field
 * is one step ahead of the screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gui.h"
#include "platform/render/gui_recorder.h"
#include "platform/render/screen.h"
#include "settings/screen_fader.h"
#include "settings/screen_fader1.h"
#include "tests/settings/settings_fixture.h"

namespace settings::testing {
namespace {

// Frames of 0.05 s; a speed of 2 moves the balance 0.1 a frame.
template <class T>
class FaderTest : public SettingsFixture {
  protected:
    using State = typename T::FadeState;

    // The hooks are held back until both delays are set, because creation takes the starting
    // balance from fromInDelay; run at once, they would see the default delay.
    T& Make(float inDelay = 0.0f, float outDelay = 0.0f) {
        World::Current()->BeginDeferHooks();
        T& fader = world.CreateEntity("fader").AddComponent<T>();
        fader.fromInDelay = inDelay;
        fader.fromOutDelay = outDelay;
        World::Current()->EndDeferHooks();
        return fader;
    }
    // Gives the alpha as recorded, so values outside 0 to 1, such as -0.55, come through.
    float DrawnAlpha() {
        const auto& commands = world.GetService<platform::GuiRecorder>().Commands();
        for (const platform::GuiCommand& c : commands)
            if (c.kind == platform::GuiCommandKind::Texture) return c.color.a;
        // The -99 alone would pass a check for "below zero"; this failure is what makes a missing
        // overlay count.
        ADD_FAILURE() << "no overlay drawn";
        return -99.0f;
    }
};

using FaderTypes = ::testing::Types<ScreenFader, ScreenFader1>;
TYPED_TEST_SUITE(FaderTest, FaderTypes);

TYPED_TEST(FaderTest, CreationSetsTheBalanceAndMakesTheBlackTexture) {
    TypeParam& fader = this->Make(/*inDelay=*/0.5f);
    // For the same delay one type starts at the delay itself and the other at the top of the
    // range, 1 + 0.5.
    const float expected = std::is_same_v<TypeParam, ScreenFader> ? 0.5f : 1.5f;
    EXPECT_FLOAT_EQ(fader.fadeBalance, expected);
    EXPECT_EQ(fader.fadeState, TypeParam::FadeState::In);
    ASSERT_NE(fader.ColorTexture(), nullptr);
    EXPECT_EQ(fader.ColorTexture()->Width(), 1);
    EXPECT_EQ(fader.ColorTexture()->GetPixel(0, 0), platform::Color(0, 0, 0, 1));
    EXPECT_EQ(fader.ColorTexture()->ApplyCount(), 1);
}

// Make leaves fadeSpeed alone, so it is the default speed that must not move the balance.
TYPED_TEST(FaderTest, WithoutSpeedTheBalanceStaysInAndOut) {
    TypeParam& fader = this->Make();
    fader.fadeBalance = 0.4f;
    for (auto state :
         {TypeParam::FadeState::In, TypeParam::FadeState::Out, TypeParam::FadeState::Stop}) {
        fader.fadeState = state;
        this->Frames(3);
        EXPECT_FLOAT_EQ(fader.fadeBalance, 0.4f);
    }
}

TYPED_TEST(FaderTest, DrawnOpacityTrailsTheBalanceByOneFrame) {
    TypeParam& fader = this->Make();
    fader.fadeBalance = 0.0f;
    fader.fadeSpeed = 2.0f;
    this->Frames(1);
    EXPECT_FLOAT_EQ(this->DrawnAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(fader.fadeBalance, 0.1f);
    this->Frames(1);
    EXPECT_FLOAT_EQ(this->DrawnAlpha(), 0.1f);
}

TYPED_TEST(FaderTest, OutStopsAtMinusTheDelayAndIsClearOnceBelowZero) {
    TypeParam& fader = this->Make(0.0f, /*outDelay=*/0.5f);
    fader.fadeBalance = 0.25f;
    fader.fadeState = TypeParam::FadeState::Out;
    fader.fadeSpeed = 2.0f;
    std::vector<float> drawn;
    // Steps of 0.1 from 0.25 never land on -0.5, so the overshoot is visible at index 8, and the
    // frames after index 9 show that the clamped value stays.
    for (int i = 0; i < 12; ++i) {
        this->Frames(1);
        drawn.push_back(this->DrawnAlpha());
    }
    EXPECT_FLOAT_EQ(fader.fadeBalance, -0.5f);
    EXPECT_EQ(fader.fadeState, TypeParam::FadeState::OutEnd);
    // 0.25, 0.15, 0.05, then below zero (transparent) down to -0.55, clamped the
    // frame after it crossed: the overlay never shows less than the clamp lag allows.
    EXPECT_NEAR(drawn[3], -0.05f, 1e-5f);
    EXPECT_NEAR(drawn[8], -0.55f, 1e-5f) << "crossed the limit, drawn before the clamp";
    EXPECT_NEAR(drawn[9], -0.5f, 1e-5f);
    for (std::size_t i = 3; i < drawn.size(); ++i)
        EXPECT_LT(drawn[i], 0.0f);
}

// From InEnd a fade out holds full black until the balance fell from
// fromInDelay + 1 to 1: fromInDelay / fadeSpeed seconds (here 0.5 s, 10 frames).
TYPED_TEST(FaderTest, HoldAtBlackLastsInDelayOverSpeed) {
    TypeParam& fader = this->Make(/*inDelay=*/1.0f);
    fader.fadeBalance = 5.0f;  // above the top: clamped to 2 and InEnd
    // The speed is still the default here, so the clamp and not a fade brings 5.0 down to
    // fromInDelay + 1 = 2.
    this->Frames(2);
    ASSERT_EQ(fader.fadeState, TypeParam::FadeState::InEnd);
    ASSERT_FLOAT_EQ(fader.fadeBalance, 2.0f);
    fader.fadeState = TypeParam::FadeState::Out;
    fader.fadeSpeed = 2.0f;
    int opaque = 0;
    for (int i = 0; i < 20; ++i) {
        this->Frames(1);
        // Ten float subtractions of 0.1 from 2.0 may end a hair under 1.0; without the tolerance
        // the eleventh frame could be missed.
        if (this->DrawnAlpha() >= 1.0f - 1e-5f) ++opaque;
    }
    EXPECT_EQ(opaque, 11) << "the frame that draws 2.0, then ten frames down to 1.0";
}

TYPED_TEST(FaderTest, ABalanceSetInAnEndStateShowsForOneFrame) {
    TypeParam& fader = this->Make();
    fader.fadeState = TypeParam::FadeState::OutEnd;
    this->Frames(1);
    EXPECT_FLOAT_EQ(fader.fadeBalance, 0.0f);
    // With no out delay the limit of OutEnd is 0, and the state puts the balance back there after
    // the draw.
    fader.fadeBalance = 0.7f;
    this->Frames(1);
    EXPECT_FLOAT_EQ(this->DrawnAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(fader.fadeBalance, 0.0f);
    this->Frames(1);
    EXPECT_FLOAT_EQ(this->DrawnAlpha(), 0.0f);
    EXPECT_EQ(fader.fadeState, TypeParam::FadeState::OutEnd);
}

TYPED_TEST(FaderTest, OverlayCoversTheScreenInFrontOfTheGui) {
    struct Label : platform::Component {
        void OnGui() override { platform::Gui::Label(platform::Rect(0, 0, 100, 20), "score"); }
    };
    this->world.CreateEntity("hud").template AddComponent<Label>();
    this->Make();
    // Set after the fader exists, so a size remembered at creation would fail the rect check
    // below.
    platform::Screen::SetSize(800, 600);
    this->Frames(1);
    const auto drawn = this->world.template GetService<platform::GuiRecorder>().InDrawOrder();
    ASSERT_EQ(drawn.size(), 2u);
    const platform::GuiCommand& overlay = drawn.back();  // drawn last: in front
    EXPECT_EQ(overlay.kind, platform::GuiCommandKind::Texture);
    // The hud was created first, so coming last could be mere creation order; the depth pins the
    // reason.
    EXPECT_EQ(overlay.depth, -2);
    EXPECT_EQ(overlay.rect, platform::Rect(0, 0, 800, 600));
    EXPECT_EQ(overlay.scaleMode, platform::ScaleMode::StretchToFill);
    EXPECT_TRUE(overlay.alphaBlend);
    EXPECT_EQ(overlay.color.r, 0.0f);
}

}  // namespace
}  // namespace settings::testing
