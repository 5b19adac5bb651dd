/*
 * Runs the layout customizer through whole editing sessions and checks what is left in the scene,
 * the event order, the log and the preference store. CustomizerTest builds four controls, after
 * which a test opens a session with ActiveCustomizer, edits through MarkOf or the controls
 * themselves, and closes it with Cancel or ApplyModifications. Opening has to come before MarkOf,
 * because that helper throws for a control without a mark. State turns the scene into text for
 * before-and-after comparisons, while Stored parses what was really saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_customizer/layout_setup_data.h"
#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

// Writes what happened, in order, for the event-order tests.
struct Journal : platform::Component {
    // Owned by the test; it must be set before the first event arrives, since the methods below
    // use it unchecked.
    std::vector<std::string>* lines = nullptr;
    void Opened() { lines->push_back("m_onCustomizerOpen"); }
    void Closed() { lines->push_back("m_onCustomizerClosed"); }
    void Applied() { lines->push_back("m_onChangesApplied"); }
    // AddPersistentCall names its target by text, so the names here and the strings in the
    // event-order test have to change together.
    static void Describe(platform::TypeBuilder& t) {
        t.Operation("Opened", &Journal::Opened)
            .Operation("Closed", &Journal::Closed)
            .Operation("Applied", &Journal::Applied);
    }
};

// Member initialisers run in declaration order and before the constructor body, so canvas exists
// when the customizer is made, and the customizer when the controls are. The control pointers are
// not cleared when an entity is destroyed: after destroying a control, a test must not call State,
// which visits all four.
class CustomizerTest : public LayoutFixture {
  protected:
    CustomizerTest() {
        // None of the four rectangles touch, so a session without moves gives no overlap warning:
        // Fire spans x -350 to -250 and Jump, at much the same height, 260 to 340.
        fire = &MakeControl("Fire", canvas, {-300, -100}, {100, 100}, "fire");
        jump = &MakeControl("Jump", canvas, {300, -100}, {80, 80}, "jump");
        weapon = &MakeControl("Weapon", canvas, {300, 100}, {60, 60}, "weapon");
        stick = &MakeControl("Stick", canvas, {-300, 100}, {120, 120}, "stick");
    }
    std::vector<qx_ModifiableLayout*> Controls() const { return {fire, jump, weapon, stick}; }

    // Every control's and mark's placement and the controls' alphas, as text.
    std::string State() {
        std::string text;
        for (qx_ModifiableLayout* c : Controls()) {
            UiRect& r = RectOf(*c);
            text += c->Name() + " " + ToString(r.AnchoredPosition()) + " " +
                    ToString(r.SizeDelta()) + " " + std::to_string(c->CanvasAlpha()->alpha);
            // A control has no mark before its first opening, so text taken then is shorter than
            // text taken later even if nothing moved. The tests therefore take their snapshot
            // after ActiveCustomizer.
            if (qx_LayoutMark* m = c->LayoutMark())
                text += " mark " + ToString(RectOf(*m).AnchoredPosition()) + " " +
                        ToString(RectOf(*m).SizeDelta());
            text += "\n";
        }
        return text;
    }
    // std::to_string writes six decimals, so differences below about a millionth do not show in a
    // comparison, whereas -0 and 0 give different text.
    static std::string ToString(Vector2 v) {
        return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")";
    }
    std::shared_ptr<LayoutSetupData> Stored() {
        return LayoutSetupData::LoadSetupFromJson(preferences.GetString(STORED_KEY));
    }

    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(canvas);
    qx_ModifiableLayout* fire = nullptr;
    qx_ModifiableLayout* jump = nullptr;
    qx_ModifiableLayout* weapon = nullptr;
    qx_ModifiableLayout* stick = nullptr;
};

TEST_F(CustomizerTest, StartsClosedWithAnEmptySetupAndFindsItselfAsInstance) {
    EXPECT_EQ(qx_LayoutCustomizer::Instance(), &customizer);
    EXPECT_TRUE(customizer.IsSetupLoaded());
    ASSERT_NE(customizer.LayoutData(), nullptr);
    EXPECT_TRUE(customizer.LayoutData()->Layouts.empty());
    EXPECT_FALSE(editorContent->ActiveSelf());
    EXPECT_EQ(customizer.LayoutMarks().size(), 4u);
    EXPECT_EQ(customizer.setupKey, "default");
}

// The two kinds of event do not keep one order: at opening and closing the code-side event comes
// before the m_ one, at applying the m_ one comes first. Applying ends with the closing pair,
// while Cancel sends that pair alone.
TEST_F(CustomizerTest, EventsComeInTheirOrdersAtOpeningApplyingAndCancelling) {
    std::vector<std::string> lines;
    Journal& journal = canvas.GetEntity().AddComponent<Journal>();
    journal.lines = &lines;
    customizer.m_onCustomizerOpen.AddPersistentCall(journal, "Opened");
    customizer.m_onCustomizerClosed.AddPersistentCall(journal, "Closed");
    customizer.m_onChangesApplied.AddPersistentCall(journal, "Applied");
    const platform::ScopedConnection a = customizer.onOpen.Subscribe([&] {
        lines.push_back("onOpen");
        EXPECT_FALSE(editorContent->ActiveSelf());  // shown after the events
    });
    const platform::ScopedConnection b =
        customizer.onClose.Subscribe([&] { lines.push_back("onClose"); });
    const platform::ScopedConnection c = customizer.onChangesApplied.Subscribe([&] {
        lines.push_back("onChangesApplied");
        EXPECT_TRUE(preferences.HasKey(STORED_KEY));  // saved before the events
    });

    customizer.ActiveCustomizer();
    EXPECT_EQ(lines, (std::vector<std::string>{"onOpen", "m_onCustomizerOpen"}));
    EXPECT_TRUE(editorContent->ActiveSelf());
    EXPECT_TRUE(MarkOf(*fire).GetEntity().ActiveSelf());

    lines.clear();
    customizer.ApplyModifications();
    EXPECT_EQ(lines, (std::vector<std::string>{"m_onChangesApplied", "onChangesApplied", "onClose",
                                               "m_onCustomizerClosed"}));
    EXPECT_FALSE(editorContent->ActiveSelf());
    EXPECT_FALSE(MarkOf(*fire).GetEntity().ActiveSelf());

    customizer.ActiveCustomizer();
    lines.clear();
    customizer.Cancel();
    EXPECT_EQ(lines, (std::vector<std::string>{"onClose", "m_onCustomizerClosed"}));
}

TEST_F(CustomizerTest, CancelPutsMarksControlsAndOpacityBackToTheOpeningSnapshot) {
    // Set before opening, so that the value to return to is 0.6 and not the default of 1; a Cancel
    // that went back to the default would fail here.
    fire->CanvasAlpha()->alpha = 0.6f;
    customizer.ActiveCustomizer();
    const std::string atOpening = State();

    MarkOf(*fire).Move({40, 10});
    MarkOf(*jump).Move({-15, 0});
    MarkOf(*weapon).Move({0, -25});
    stick->ModifySizeByFactor(1.4f);
    fire->CanvasAlpha()->alpha = 0.2f;
    ASSERT_NE(State(), atOpening);

    customizer.Cancel();
    EXPECT_EQ(State(), atOpening);
    EXPECT_FLOAT_EQ(fire->CanvasAlpha()->alpha, 0.6f);
    EXPECT_FALSE(preferences.HasKey(STORED_KEY));
}

// Fire goes from x -300 to -260, which the second opening takes as the new starting point. The
// later move by 25 in y is undone by Cancel, the first one by 40 is not.
TEST_F(CustomizerTest, OpeningAgainTakesANewSnapshotForCancel) {
    customizer.ActiveCustomizer();
    MarkOf(*fire).Move({40, 0});
    MarkOf(*jump).Selected();
    ASSERT_TRUE(window->content->ActiveSelf());
    customizer.ActiveCustomizer();  // again, in full
    EXPECT_FALSE(window->content->ActiveSelf());
    const std::string atSecondOpening = State();
    MarkOf(*fire).Move({0, 25});
    customizer.Cancel();
    EXPECT_EQ(State(), atSecondOpening);
    EXPECT_EQ(RectOf(*fire).AnchoredPosition(), Vector2(-260, -100));
}

TEST_F(CustomizerTest, ApplySavesTheControlsOfThisSceneOnly) {
    // An entry for a key that no control here has. Applying writes a new list instead of adding to
    // the stored one, so this entry is gone afterwards.
    LayoutSetupData old;
    old.AddData("gone", std::make_shared<LayoutRectData>());
    LayoutSetupData::SaveFor("default", old);

    customizer.ActiveCustomizer();
    customizer.ApplyModifications();  // no change: today's placements, all four
    const std::shared_ptr<LayoutSetupData> stored = Stored();
    ASSERT_EQ(stored->Layouts.size(), 4u);
    EXPECT_EQ(stored->Layouts[0].Key, "fire");
    EXPECT_EQ(stored->Layouts[3].Key, "stick");
    EXPECT_EQ(stored->GetDataFor("gone"), nullptr);
    EXPECT_EQ(stored->GetDataFor("jump")->AnchorPosition, Vector2(300, -100));
    // Compares pointers: the setup in memory holds the control's own record, not a copy.
    EXPECT_EQ(customizer.LayoutData()->GetDataFor("fire"), fire->ThisRectData());
}

TEST_F(CustomizerTest, ApplyKeepsTheFirstOfTwoControlsWithOneKey) {
    // Placed at y 300, clear of the other four, so that no overlap warning joins the duplicate-key
    // one in the exact list below.
    qx_ModifiableLayout& twin = MakeControl("Twin", canvas, {0, 300}, {40, 40}, "fire");
    customizer.ActiveCustomizer();
    log.Clear();
    customizer.ApplyModifications();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"There is a layout with the same key."});
    EXPECT_EQ(log.Records().front().contextName, "Twin");
    const auto stored = Stored();
    EXPECT_EQ(stored->Layouts.size(), 4u);
    EXPECT_EQ(stored->GetDataFor("fire")->AnchorPosition, Vector2(-300, -100));
    EXPECT_NE(customizer.LayoutData()->GetDataFor("fire"), twin.ThisRectData());
}

TEST_F(CustomizerTest, AllToDefaultThenCancelOrApply) {
    LayoutSetupData saved;
    // FromRect fills size, anchors and pivot from the control as it stands, so only position and
    // opacity are changed by hand. A default record would bring a size of zero.
    auto moved = std::make_shared<LayoutRectData>(LayoutRectData::FromRect(&RectOf(*fire)));
    moved->AnchorPosition = {0, 0};
    moved->Opacity = 0.5f;
    saved.AddData("fire", moved);
    LayoutSetupData::SaveFor("default", saved);
    customizer.LoadSetup();
    ASSERT_EQ(RectOf(*fire).AnchoredPosition(), Vector2(0, 0));

    customizer.ActiveCustomizer();
    const std::string atOpening = State();
    customizer.SetAllToDefault();
    EXPECT_EQ(RectOf(*fire).AnchoredPosition(), Vector2(-300, -100));
    EXPECT_FLOAT_EQ(fire->CanvasAlpha()->alpha, 1.0f);
    EXPECT_TRUE(editorContent->ActiveSelf());  // still open, nothing saved
    customizer.Cancel();
    EXPECT_EQ(State(), atOpening);

    customizer.ActiveCustomizer();
    customizer.SetAllToDefault();
    customizer.ApplyModifications();
    const auto stored = Stored()->GetDataFor("fire");
    EXPECT_EQ(stored->AnchorPosition, Vector2(-300, -100));
    EXPECT_EQ(stored->Opacity, 1.0f);
}

TEST_F(CustomizerTest, PressingMarksHighlightsOnlyTheLastAndShowsItsWindow) {
    customizer.ActiveCustomizer();
    window->Hide();
    MarkOf(*fire).Selected();
    MarkOf(*jump).Selected();
    // Each Frame is 1/60 s: six make just the 0.1 s of the fade, and the seventh brings it to
    // about 0.117 s.
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();  // past the 0.1 s colour fade
    EXPECT_EQ(window->CurrentLayout(), jump);
    EXPECT_TRUE(window->content->ActiveSelf());
    // The template's selection part is child 0 and its tinted graphic child 1.
    auto selection = [](qx_ModifiableLayout& c) {
        return MarkOf(c).GetEntity().GetTransform().GetChild(0).GetEntity().ActiveSelf();
    };
    EXPECT_FALSE(selection(*fire));
    EXPECT_TRUE(selection(*jump));
    EXPECT_FALSE(selection(*weapon));
    EXPECT_EQ(customizer.SelectedLayout(), nullptr);  // pressing records nothing

    // Code that records a selection makes a second press deselect.
    customizer.SetSelectedLayout(jump);
    MarkOf(*jump).Selected();
    EXPECT_EQ(customizer.SelectedLayout(), nullptr);
    EXPECT_FALSE(selection(*jump));
}

TEST_F(CustomizerTest, DestroyedControlsAreSkippedAndLateOnesWaitForTheNextOpening) {
    customizer.ActiveCustomizer();
    world.DestroyNow(weapon->GetEntity());
    qx_ModifiableLayout& late = MakeControl("Late", canvas, {0, 200}, {50, 50}, "late");
    EXPECT_EQ(late.LayoutMark(), nullptr);
    MarkOf(*fire).Move({10, 0});
    // Late is saved although it has no mark in this session: four controls, less Weapon, plus
    // Late, give four entries again.
    customizer.ApplyModifications();
    const auto stored = Stored();
    EXPECT_EQ(stored->Layouts.size(), 4u);  // fire, jump, stick, late
    EXPECT_EQ(stored->GetDataFor("weapon"), nullptr);
    customizer.ActiveCustomizer();
    EXPECT_NE(late.LayoutMark(), nullptr);
}

TEST_F(CustomizerTest, ApplyWarnsAboutControlsOffScreenAndOverlapping) {
    customizer.ActiveCustomizer();
    // Jump's centre goes from 300 to -260, so it spans -300 to -220 and covers the right part of
    // Fire, which ends at -250. Stick goes from -300 to -950; with half its width of 120 taken
    // off, the left edge is at -1010, beyond the screen's -960.
    MarkOf(*jump).Move({-560, 0});   // onto the fire button
    MarkOf(*stick).Move({-650, 0});  // past the left edge
    log.Clear();
    customizer.ApplyModifications();
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"The control 'Stick' lies partly off the screen.",
                                        "The controls 'Fire' and 'Jump' overlap on screen."}));
    EXPECT_TRUE(preferences.HasKey(STORED_KEY));  // nothing is refused
}

TEST_F(CustomizerTest, DamagedStoredLayoutAtStartGivesOneErrorAndTheDesignPlacement) {
    preferences.SetString(STORED_KEY, R"({"Layouts":[{"Key":"fire","Data":{"Opacity":"x"}}]})");
    log.Clear();
    customizer.LoadSetup();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(RectOf(*fire).AnchoredPosition(), Vector2(-300, -100));
    EXPECT_EQ(preferences.GetString(STORED_KEY),
              R"({"Layouts":[{"Key":"fire","Data":{"Opacity":"x"}}]})");
    customizer.ActiveCustomizer();
    customizer.ApplyModifications();
    EXPECT_EQ(Stored()->Layouts.size(), 4u);
}

TEST_F(CustomizerTest, MissingTemplateLinksAreLoggedAndTheRestWorks) {
    customizer.markUITemplate.Reset();
    customizer.ActiveCustomizer();
    EXPECT_EQ(fire->LayoutMark(), nullptr);
    // One error for each of the four controls. The log is not cleared first, so building the scene
    // must not log errors either.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    customizer.ApplyModifications();
    EXPECT_EQ(Stored()->Layouts.size(), 4u);
}

TEST_F(CustomizerTest, MissingSettingsAssetUsesTheDefaultsWithOneWarning) {
    platform::Assets::Clear();
    // The fixture is an owner too; without this the asset would outlive its registry entry, and a
    // reference already cached could still find it.
    settings.reset();
    customizer.ActiveCustomizer();
    // Fire is 100 wide and the default margin adds 10. All four marks are built from the defaults,
    // yet only one warning may be logged.
    EXPECT_EQ(RectOf(MarkOf(*fire)).SizeDelta(), Vector2(110, 110));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace layout_customizer::testing
