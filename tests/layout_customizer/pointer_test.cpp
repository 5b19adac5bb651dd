/*
 * Plays recorded touches through the input service, so that hit testing, drag thresholds and event
 * dispatch take part, unlike in tests that call the handlers directly. A timeline is queued with
 * Play() and then consumed by Frame() calls. Its frame numbers count from the start of the world,
 * so frames already run, such as the one before measuring, must be included when choosing how many
 * more to run.
 */
#include <gtest/gtest.h>

#include "layout_customizer/demo_stick_ui.h"
#include "layout_customizer/qx_mark_ui_frame.h"
#include "platform/input/input_system.h"
#include "platform/input/input_timeline.h"
#include "tests/layout_customizer/layout_fixture.h"

namespace layout_customizer::testing {
namespace {

// Touches played through the input service and the UI's pointer events.
class PointerTest : public LayoutFixture {
  protected:
    void Play(platform::InputTimeline timeline) {
        world.GetService<platform::InputSystem>().Play(std::move(timeline));
    }
    // The screen pixel at the centre of a rectangle of an overlay canvas.
    static Vector2 ScreenCentre(UiRect& rect) {
        // Averages two opposite corners, so the result does not depend on the pivot.
        const std::array<Vector3, 4> c = rect.WorldCorners();
        return {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
    }
};

TEST_F(PointerTest, ATouchDragOnAMarkMovesItsControlInAnotherCanvas) {
    Canvas& controls = MakeCanvas("Controls", 1.5f);
    Canvas& editor = MakeCanvas("Editor", 1.0f);
    // Mark and control cover the same screen point, so the editor canvas is ordered in front to
    // let the touch land on the mark.
    editor.sortOrder = 1;
    qx_LayoutCustomizer& customizer = MakeCustomizer(editor, false);
    qx_ModifiableLayout& fire = MakeControl("Fire", controls, {100, 0}, {100, 100}, "fire");
    // Added to the template before activation, so that the mark made for the control carries it.
    markTemplate->AddComponent<qx_MarkUIFrame>();  // the mark's own hit area
    customizer.ActiveCustomizer();
    Frame();
    const Vector2 start = ScreenCentre(RectOf(MarkOf(fire)));
    EXPECT_EQ(start, ScreenCentre(RectOf(fire)));

    platform::InputTimeline touches;
    touches.TouchBegin(3, 0, start)
        .TouchMove(4, 0, start + Vector2(4, 0))
        .TouchMove(5, 0, start + Vector2(16, 6))
        .TouchMove(6, 0, start + Vector2(46, 6))
        .TouchEnd(7, 0);
    Play(std::move(touches));
    // One frame has already run, so six more reach frame 7, where the touch ends.
    for (int i = 0; i < 6; ++i)
        Frame();

    // Mark and control stay together on screen, whatever the threshold kept.
    const Vector2 moved = ScreenCentre(RectOf(MarkOf(fire))) - start;
    // The last step alone is 46 - 16 = 30 pixels, so this holds even if the drag threshold
    // swallowed the earlier steps.
    EXPECT_GT(moved.x, 29.0f);
    EXPECT_EQ(ScreenCentre(RectOf(MarkOf(fire))), ScreenCentre(RectOf(fire)));
    EXPECT_EQ(RectOf(fire).AnchoredPosition(), Vector2(100, 0) + moved / 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Dragging the stick is temporary, while moving its mark and applying changes where it rests: -500
// + 80 = -420. The first four frames stop at frame 5, after the last move but before the release
// at frame 7, so the drag is still active when checked.
TEST_F(PointerTest, TheStickFollowsADragAndRestsWhereTheLastAppliedLayoutPutIt) {
    Canvas& canvas = MakeCanvas("Canvas", 1.0f);
    qx_LayoutCustomizer& customizer = MakeCustomizer(canvas, false);
    qx_ModifiableLayout& stick = MakeControl("Stick", canvas, {-500, -200}, {120, 120}, "stick");
    stick.GetEntity().AddComponent<platform::UiImage>();
    DemoStickUI& demo = stick.GetEntity().AddComponent<DemoStickUI>();
    Frame();
    EXPECT_EQ(demo.RestPosition(), Vector2(-500, -200));

    const Vector2 start = ScreenCentre(RectOf(stick));
    platform::InputTimeline touches;
    touches.TouchBegin(3, 1, start)
        .TouchMove(4, 1, start + Vector2(30, 20))
        .TouchMove(5, 1, start + Vector2(60, 40))
        .TouchEnd(7, 1);
    Play(std::move(touches));
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_TRUE(demo.Dragging());
    EXPECT_EQ(ScreenCentre(RectOf(stick)), start + Vector2(60, 40));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(demo.Dragging());
    EXPECT_EQ(RectOf(stick).AnchoredPosition(), Vector2(-500, -200));

    customizer.ActiveCustomizer();
    MarkOf(stick).Move({80, 0});
    EXPECT_EQ(demo.RestPosition(), Vector2(-500, -200));  // cancel would bring it back
    customizer.ApplyModifications();
    EXPECT_EQ(demo.RestPosition(), Vector2(-420, -200));

    stick.GetEntity().SetActive(false);  // unsubscribed while disabled
    stick.GetEntity().SetActive(true);
    // Enabling again must subscribe once: a handler left over from before the disabling would make
    // this 2.
    EXPECT_EQ(customizer.onChangesApplied.Count(), 1u);
}

}  // namespace
}  // namespace layout_customizer::testing
