/*
 * Loads JSON scenes through a ContentLibrary into a World and checks the UI entities that come
 * out. The fixture registers the component types, fixes the screen size and points the library at
 * a folder; a test then writes its files there, builds the scene by file name and afterwards reads
 * the error report and the entities. One test follows a slider change and a button click through
 * the bindings in the content to a receiver component that records its calls. The other feeds in
 * mistakes and checks that they are reported or corrected while the rest of the scene is still
 * built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/content/runtime_types.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/content/content_files.h"

namespace platform {
namespace {

// Stands for a properties window and a level button: operations bound by content.
struct UiReceiver : Component {
    // The handlers append here as they run, so a single comparison checks which operations were
    // called, with what argument and in what order.
    std::vector<std::string> calls;
    void Move(int direction) { calls.push_back("Move " + std::to_string(direction)); }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "Opacity 0.500000".
    void OnOpacityChange(float value) { calls.push_back("Opacity " + std::to_string(value)); }
    void NextLevelButton(int index) { calls.push_back("index " + std::to_string(index)); }
    // Shares its operation name with the int overload; the prefixes "index" and "name" show which
    // of the two a binding reached.
    void NextLevelButton(std::string name) { calls.push_back("name " + name); }
    static void Describe(TypeBuilder& t) {
        // These strings are what "operation" in the JSON is matched against. The casts on
        // NextLevelButton are needed because its bare address is ambiguous between the two
        // overloads.
        t.Operation("Move", &UiReceiver::Move)
            .Operation("OnOpacityChange", &UiReceiver::OnOpacityChange)
            .Operation("NextLevelButton",
                       static_cast<void (UiReceiver::*)(int)>(&UiReceiver::NextLevelButton))
            .Operation("NextLevelButton", static_cast<void (UiReceiver::*)(std::string)>(
                                              &UiReceiver::NextLevelButton));
    }
};

class UiContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterRuntimeTypes();
        TypeRegistry::Register<UiReceiver>();
        // The pixel positions expected below follow from this size: with scale factor 2, 800 x 600
        // pixels make a canvas of 400 x 300 units.
        Screen::SetSize(800, 600);
        library.SetRoot(files.Path());
        // The sprite exists in memory under the name "eye", so the scene can refer to it as an
        // asset without a file.
        auto icon = std::make_shared<Sprite>();
        icon->SetName("eye");
        icon->color = Color::Green();
        library.AddAsset("eye", icon);
    }
    // Turns the report into plain strings, so that a failed comparison prints the messages
    // themselves.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const ContentError& e : library.Report().Errors())
            out.push_back(e.ToString());
        return out;
    }

    // Members are destroyed in reverse order: the log sink and the folder outlive the world, and
    // the world must be declared before the library reference that is obtained from it.
    CaptureLogSink log;
    ContentFolder files;
    World world;
    ContentLibrary& library = ContentLibrary::Of(world);
};

// Bindings find their target by entity id, here 2, the window that carries the UiReceiver. The
// slider's value of 5 lies outside its range of 0.02 to 1 on purpose. Entity 5 is a copy of
// mark.json, which the test must write before it builds the scene.
constexpr std::string_view UI_SCENE = R"({"entities": [
  {"id": 1, "name": "Canvas", "rect": {},
   "components": [{"type": "Canvas", "fields": {"scaleFactor": 2, "sortOrder": 1}}],
   "children": [
     {"id": 2, "name": "Window", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0],
       "pivot": [1, 0], "sizeDelta": [150, 100], "anchoredPosition": [-10, 10]},
      "components": [{"type": "UiGroup", "fields": {"alpha": 0.5}},
                     {"type": "UiImage", "fields": {"color": [0, 0, 1, 1],
                                                    "sprite": {"asset": "eye"}}},
                     {"type": "UiReceiver"}],
      "children": [
        {"id": 3, "name": "Opacity", "rect": {"sizeDelta": [100, 20]},
         "components": [{"type": "Slider", "fields": {"minValue": 0.02, "maxValue": 1,
            "value": 5,
            "onValueChanged": [{"target": {"entity": 2, "component": "UiReceiver"},
                                "operation": "OnOpacityChange"}]}}]},
        {"id": 4, "name": "Right", "rect": {"sizeDelta": [20, 20]},
         "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"entity": 2, "component": "UiReceiver"}, "operation": "Move", "int": 1},
            {"target": {"entity": 2, "component": "UiReceiver"}, "operation": "NextLevelButton",
             "string": "Menu"},
            {"target": {"entity": 2, "component": "UiReceiver"}, "operation": "NextLevelButton",
             "int": 2}]}}]},
        {"id": 5, "template": "mark.json", "name": "Mark A"}]}]}
]})";

TEST_F(UiContentTest, ASmallUiSceneLoadsWithRectanglesWidgetsAndBindings) {
    files.Write("mark.json", R"({"entities": [{"name": "Mark", "rect": {"anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [30, 30], "anchoredPosition": [4, 6]},
        "components": [{"type": "UiImage"}]}]})");
    files.Write("scene.json", UI_SCENE);
    library.BuildScene("scene.json");
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    Entity* window = world.Find("Canvas/Window");
    ASSERT_NE(window, nullptr);
    const UiRect* rect = UiRect::Of(window->GetTransform());
    ASSERT_NE(rect, nullptr);
    // The canvas is 400 x 300 units; the window sits 10 units in from the
    // bottom-right corner: on screen, 20 pixels from it, 300 x 200 pixels big.
    EXPECT_NEAR(rect->WorldCorners()[3].x, 780.0f, 1e-3f);
    EXPECT_NEAR(rect->WorldCorners()[3].y, 20.0f, 1e-3f);
    // The left edge: 780 less the width of 150 units times 2 pixels gives 480.
    EXPECT_NEAR(rect->WorldCorners()[1].x, 480.0f, 1e-3f);
    EXPECT_FLOAT_EQ(window->GetComponent<UiGroup>()->alpha, 0.5f);
    const UiImage* image = window->GetComponent<UiImage>();
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->Name(), "eye");
    EXPECT_EQ(image->GetColor(), Color::Blue());

    Slider* slider = world.Find("Canvas/Window/Opacity")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);  // clamped at load, without a notification
    // 0.5 lies inside the slider's range, so it is kept as it is and passed on to OnOpacityChange.
    slider->SetValue(0.5f);
    world.Find("Canvas/Window/Right")->GetComponent<Button>()->Click();
    // The clamp from 5 to 1 at load left no entry. The click runs its three bindings in the order
    // listed, and the kind of argument, "string" or "int", picks the NextLevelButton overload.
    EXPECT_EQ(window->GetComponent<UiReceiver>()->calls,
              (std::vector<std::string>{"Opacity 0.500000", "Move 1", "name Menu", "index 2"}));

    // The name beside "template" replaces the name "Mark" of the template's own root.
    Entity* mark = world.Find("Canvas/Window/Mark A");
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(UiRect::Of(mark->GetTransform()), nullptr);
    EXPECT_NEAR(UiRect::Of(mark->GetTransform())->AnchoredPosition().x, 4.0f, 1e-4f);
    // The anchored position stays in canvas units while Position is in pixels: the window's left
    // edge at 480 plus 4 units times 2.
    EXPECT_NEAR(UiRect::Of(mark->GetTransform())->Position().x, 480.0f + 8.0f, 1e-3f);
}

TEST_F(UiContentTest, BadRectanglesAndBindingsAreReportedAndTheRestLoads) {
    files.Write("plain.json", R"({"entities": [{"name": "Plain"}]})");
    files.Write("scene.json", R"({"entities": [
  {"id": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas",
     "fields": {"scaleFactor": -1}}, {"type": "UiReceiver"}], "children": [
    {"name": "Bad", "rect": {"anchorMin": [0.5, -2], "anchorMax": [0.2, 1], "size": [1, 1]}},
    {"name": "Slider", "rect": {}, "components": [{"type": "Slider",
       "fields": {"minValue": 3, "maxValue": 1}}]},
    {"name": "Button", "rect": {}, "components": [{"type": "Button", "fields": {"onClick": [
       {"target": {"entity": 1, "component": "UiReceiver"}, "operation": "Move", "bool": true},
       {"target": {"entity": 1, "component": "UiReceiver"}, "operation": "Jump"}]}}]},
    {"template": "plain.json", "rect": {}},
    {"name": "Survivor", "rect": {"sizeDelta": [10, 10]}}]}
]})");
    library.BuildScene("scene.json");
    const std::vector<std::string> errors = Errors();
    // The exact count makes an unexpected extra error fail the test. The bad scale factor and
    // slider range are not among the six; they are looked for in the log.
    ASSERT_EQ(errors.size(), 6u);
    for (const char* expected :
         {"rect/size: unknown key 'size' of a rect",
          "rect/anchorMin: an anchor lies between 0 and 1",
          "rect/anchorMax: the anchor minimum lies above the anchor maximum",
          "onClick/0: The operation 'Move' of 'UiReceiver' takes no bool",
          "onClick/1/operation: 'UiReceiver' has no operation 'Jump'",
          "children/3/rect: a copy of a template whose root has no \"rect\""}) {
        // Searches for a part of the message, since the reported text may carry more around it.
        // Indices in the paths count from zero: children/3 is the fourth child, the copy of
        // plain.json.
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << expected;
    }
    // The component errors are logged with the entity.
    EXPECT_TRUE(
        log.Contains("A canvas's scale factor must be a positive finite number; it is set to 1."));
    EXPECT_TRUE(log.Contains(
        "The slider's minimum lies above its maximum; the maximum is raised to the minimum."));
    const UiRect* bad = UiRect::Of(world.Find("Canvas/Bad")->GetTransform());
    // The anchor minimum of -2 is brought up to 0.
    EXPECT_FLOAT_EQ(bad->AnchorMin().y, 0.0f);
    // The maximum of 0.2 lay below the minimum of 0.5 and is raised to it.
    EXPECT_FLOAT_EQ(bad->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(world.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor(), 1.0f);
    // Survivor comes after the faulty siblings, so finding it shows that they did not stop the
    // load.
    EXPECT_NE(world.Find("Canvas/Survivor"), nullptr);
}

}  // namespace
}  // namespace platform
