#include "platform/ui/pointer_events.h"

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_group.h"
#include "tests/ui/ui_fixture.h"

namespace platform {
namespace {

// Records every pointer event it receives, with the entity it sits on.
std::vector<std::string>* events = nullptr;
struct Recorder : Component,
                  PointerEnterHook,
                  PointerExitHook,
                  PointerDownHook,
                  PointerUpHook,
                  PointerClickHook,
                  DragBeginHook,
                  DragHook,
                  DragEndHook {
    std::vector<Vector2> deltas;
    void Note(const std::string& what) {
        if (events != nullptr) events->push_back(GetEntity().Name() + " " + what);
    }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
    void OnDrag(const PointerEvent& e) override {
        Note("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }
};

class PointerTest : public UiFixture {
  protected:
    std::vector<std::string> log;
    Canvas& canvas = MakeCanvas("Canvas");
    PointerEvents& pointer = world.GetService<PointerEvents>();

    void SetUp() override { events = &log; }
    void TearDown() override { events = nullptr; }

    std::string HitName(Vector2 at) {
        UiGraphic* g = pointer.Raycast(at);
        return g != nullptr ? g->GetEntity().Name() : "none";
    }
};

TEST_F(PointerTest, TheTopmostTargetIsHitThroughOverlapsGroupsAndCanvases) {
    // Screen centre (400, 300). Back: 200 x 200; front: a later sibling 100 x 100
    // over its middle; its child label on top of it.
    UiImage& back = MakeImage("Back", RectOf(canvas), {200, 200});
    UiImage& front = MakeImage("Front", RectOf(canvas), {100, 100});
    Text& label = MakeRect("Label", RectOf(front), {50, 20}).GetEntity().AddComponent<Text>();
    EXPECT_EQ(HitName({400, 300}), "Label");
    EXPECT_EQ(HitName({440, 340}), "Front");
    EXPECT_EQ(HitName({320, 300}), "Back");
    EXPECT_EQ(HitName({100, 100}), "none");
    label.raycastTarget = false;
    EXPECT_EQ(HitName({400, 300}), "Front");
    // A group that blocks nothing lets the pointer through to what lies under it.
    UiGroup& group = front.GetEntity().AddComponent<UiGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitName({400, 300}), "Back");
    group.blocksRaycasts = true;
    // A second canvas with a higher sort order is on top; lower is below.
    Canvas& popup = MakeCanvas("Popup", 1.0f, 5);
    MakeImage("Dialog", RectOf(popup), {20, 20});
    EXPECT_EQ(HitName({400, 300}), "Dialog");
    popup.sortOrder = -1;
    EXPECT_EQ(HitName({400, 300}), "Front");
    // Disabled graphics and moved ones are seen at once.
    front.SetEnabled(false);
    EXPECT_EQ(HitName({440, 340}), "Back");
    RectOf(back).SetAnchoredPosition({300, 0});
    EXPECT_EQ(HitName({320, 300}), "none");
    EXPECT_EQ(HitName({700, 300}), "Back");
    EXPECT_EQ(HitName({400, 300}), "Dialog");  // the popup's, under the other canvas
}

TEST_F(PointerTest, ADragBeginsPastTheThresholdAndCarriesPixelDeltas) {
    UiImage& handle = MakeImage("Handle", RectOf(canvas), {100, 100});
    Recorder& rec = handle.GetEntity().AddComponent<Recorder>();
    TouchBegin(0, {400, 300});
    Step();
    TouchMove(0, {406, 300});  // 6 px: not yet a drag
    Step();
    TouchMove(0, {412, 300});  // 12 px from the press
    Step();
    TouchMove(0, {420, 305});
    Step();
    TouchEnd(0, {420, 305});
    Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"Handle enter", "Handle down", "Handle begin", "Handle drag",
                                       "Handle drag", "Handle up", "Handle end", "Handle exit"}));
    ASSERT_EQ(rec.deltas.size(), 2u);
    EXPECT_VEC2_NEAR(rec.deltas[0], Vector2(6, 0));
    EXPECT_VEC2_NEAR(rec.deltas[1], Vector2(8, 5));
}

TEST_F(PointerTest, AClickIsAPressAndReleaseOverTheSameHandler) {
    UiImage& image = MakeImage("Button", RectOf(canvas), {100, 100});
    Button& button = image.GetEntity().AddComponent<Button>();
    int clicks = 0;
    auto connection = button.onClick.Subscribe([&] { ++clicks; });
    // The label inside the button is hit; the click goes to its ancestor.
    MakeRect("Label", RectOf(image), {40, 20}).GetEntity().AddComponent<Text>();
    MouseMove({400, 300});
    MouseDown();
    Step();
    MouseUp();
    Step();
    EXPECT_EQ(clicks, 1);
    // Released outside: no click.
    MouseDown();
    Step();
    MouseMove({700, 500});
    MouseUp();
    Step();
    EXPECT_EQ(clicks, 1);
    // Below a group that is not interactable nothing is sent.
    MouseMove({400, 300});
    image.GetEntity().AddComponent<UiGroup>().interactable = false;
    MouseDown();
    Step();
    MouseUp();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ATapWithinOneFrameClicks) {
    UiImage& image = MakeImage("Button", RectOf(canvas), {100, 100});
    image.GetEntity().AddComponent<Recorder>();
    TouchBegin(0, {400, 300});
    TouchEnd(0, {400, 300});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Button enter", "Button down", "Button up",
                                             "Button click", "Button exit"}));
}

TEST_F(PointerTest, EachTouchIsItsOwnPointer) {
    UiImage& left = MakeImage("Left", RectOf(canvas), {100, 100}, {-200, 0});
    UiImage& right = MakeImage("Right", RectOf(canvas), {100, 100}, {200, 0});
    left.GetEntity().AddComponent<Recorder>();
    right.GetEntity().AddComponent<Recorder>();
    TouchBegin(0, {200, 300});
    TouchBegin(1, {600, 300});
    Step();
    TouchEnd(1, {600, 300});
    Step();
    TouchEnd(0, {200, 300});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Left enter", "Left down", "Right enter", "Right down",
                                             "Right up", "Right click", "Right exit", "Left up",
                                             "Left click", "Left exit"}));
}

}  // namespace
}  // namespace platform

#include "platform/render/camera.h"

namespace platform {
namespace {

TEST_F(PointerTest, CameraAndWorldCanvasesAreHitWhereTheCameraShowsThem) {
    Entity& eye = world.CreateEntity("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    // A camera canvas 10 units ahead fills the view: its units are pixels
    // again, wherever the camera looks.
    eye.GetTransform().SetRotation(Quaternion::Euler({0, 30, 0}));
    Entity& hudEntity = world.CreateEntity<UiRect>("Hud");
    Canvas& hud = hudEntity.AddComponent<Canvas>();
    hud.renderMode = CanvasMode::Camera;
    hud.worldCamera = &camera;
    hud.planeDistance = 10.0f;
    hud.sortOrder = -5;  // below the overlay canvas, which has nothing here
    hud.UpdateLayout();
    MakeImage("Badge", RectOf(hud), {100, 100}, {200, 0});
    EXPECT_EQ(HitName({600, 300}), "Badge");
    EXPECT_EQ(HitName({640, 340}), "Badge");
    EXPECT_EQ(HitName({660, 300}), "none");
    EXPECT_EQ(HitName({400, 300}), "none");
    // A world canvas: a 2 x 2 unit sign straight ahead of the camera.
    eye.GetTransform().SetRotation(Quaternion::Identity());
    Entity& signEntity = world.CreateEntity<UiRect>("Sign");
    Canvas& sign = signEntity.AddComponent<Canvas>();
    sign.renderMode = CanvasMode::World;
    sign.worldCamera = &camera;
    sign.sortOrder = -6;
    RectOf(sign).SetSizeDelta({2, 2});
    signEntity.GetTransform().SetPosition({0, 0, 5});
    signEntity.AddComponent<UiImage>();
    hud.UpdateLayout();
    EXPECT_EQ(HitName({400, 300}), "Sign");
    EXPECT_EQ(HitName({100, 300}), "none");
}

}  // namespace
}  // namespace platform
