/*
 * Sets up and tears down the process-wide state the customizer relies on, and builds scenes for
 * the tests. The fixture's constructor installs the preference store, product name and settings
 * asset; its destructor takes them away again, so they do not carry over into the next test.
 * Scenes start with MakeCanvas, under which MakeControl, MakeCustomizer and MakeWindow place their
 * rectangles. Controls and the customizer are kept inactive until their key or links are set. The
 * returned references point into the world and hold only while their entity lives.
 */
#pragma once
// A world with UI canvases, customizable controls, a customizer with its mark
// template and properties window, an in-memory preference store and a captured
// log. Scenes are built in a few lines: the helpers return the pieces.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout_customizer/layout_customizer_types.h"
#include "layout_customizer/qx_layout_customizer.h"
#include "layout_customizer/qx_layout_customizer_settings.h"
#include "layout_customizer/qx_layout_mark.h"
#include "layout_customizer/qx_layout_properties_window.h"
#include "layout_customizer/qx_mark_input.h"
#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/application.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer::testing {

using platform::Canvas;
using platform::CaptureLogSink;
using platform::Entity;
using platform::LogLevel;
using platform::Ref;
using platform::UiRect;
using platform::Vector2;
using platform::Vector3;
using platform::World;

inline constexpr const char* PRODUCT = "Pad";
// Made of PRODUCT, the text ".layoutsetup." and the customizer's setup key; a change to either
// name has to be repeated here.
inline constexpr const char* STORED_KEY = "Pad.layoutsetup.default";

class LayoutFixture : public ::testing::Test {
  protected:
    LayoutFixture() {
        platform::PreferenceStore::SetCurrent(&preferences);
        platform::Application::SetProductName(PRODUCT);
        // Runs once per test, so registering the types again in the same process has to work.
        RegisterLayoutCustomizerTypes();
        // The settings class keeps hold of the asset it found; one from an earlier test must not
        // be used in this one.
        qx_LayoutCustomizerSettings::ResetCache();
        settings = std::make_shared<qx_LayoutCustomizerSettings>();
        // Without an asset of this name the settings fall back to defaults with a warning, which
        // would upset the tests that compare or count warnings.
        platform::Assets::Register("LayoutCustomizerSettings", settings);
    }
    ~LayoutFixture() override {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while preferences still exists.
        platform::PreferenceStore::SetCurrent(nullptr);
        platform::Assets::Clear();
        platform::Application::Reset();
    }

    // An overlay canvas of the given scale factor at the root (the screen is
    // the display's default 1920 x 1080).
    Canvas& MakeCanvas(const std::string& name, float scaleFactor) {
        Entity& entity = world.CreateEntity<UiRect>(name);
        Canvas& canvas = entity.AddComponent<Canvas>();
        canvas.SetScaleFactor(scaleFactor);
        canvas.UpdateLayout();
        return canvas;
    }
    // A rectangle under `parent`, by default anchored at the parent's centre.
    UiRect& MakeRect(const std::string& name, platform::Transform* parent, Vector2 position,
                     Vector2 size, Vector2 pivot = {0.5f, 0.5f}, Vector2 anchorMin = {0.5f, 0.5f},
                     Vector2 anchorMax = {0.5f, 0.5f}) {
        Entity& entity = world.CreateEntity<UiRect>(name);
        UiRect& rect = *UiRect::Of(entity.GetTransform());
        rect.SetParent(parent, false);
        // Size delta and anchored position are measured against the anchors and pivot, so those
        // are set first. With anchors from (0, 0) to (1, 1) and a size delta of zero the rectangle
        // fills its parent, which MakeCustomizer uses.
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    // A customizable control; its creation hook runs once its key is set.
    qx_ModifiableLayout& MakeControl(const std::string& name, Canvas& canvas, Vector2 position,
                                     Vector2 size, const std::string& key,
                                     Vector2 pivot = {0.5f, 0.5f}) {
        UiRect& rect = MakeRect(name, &canvas.GetTransform(), position, size, pivot);
        Entity& entity = rect.GetEntity();
        // On an active entity AddComponent would run the hook at once, with layoutKey still unset.
        entity.SetActive(false);
        qx_ModifiableLayout& control = entity.AddComponent<qx_ModifiableLayout>();
        control.layoutKey = key;
        entity.SetActive(true);
        return control;
    }
    // The customizer in `canvas` with its editor content, marks panel, a mark
    // template (frame, input, a selection part as child 0 and a tinted image
    // as child 1) and, when asked, the properties window with its sliders.
    qx_LayoutCustomizer& MakeCustomizer(Canvas& canvas, bool withWindow = true) {
        Entity& templateRoot = world.CreateTemplate<UiRect>("Mark");
        qx_LayoutMark& mark = templateRoot.AddComponent<qx_LayoutMark>();
        templateRoot.AddComponent<qx_MarkInput>().layoutMark = mark;
        Entity& selection = world.CreateTemplate<UiRect>("Selection");
        // Attached before Outline so that it becomes child 0: tests find the selection part by its
        // index.
        selection.GetTransform().SetParent(&templateRoot.GetTransform(), false);
        selection.AddComponent<platform::UiImage>();
        // Inactive in the template, so a new mark starts out unselected.
        selection.SetActive(false);
        Entity& tinted = world.CreateTemplate<UiRect>("Outline");
        tinted.GetTransform().SetParent(&templateRoot.GetTransform(), false);
        platform::UiImage& outline = tinted.AddComponent<platform::UiImage>();
        mark.SelectedUI().push_back(selection);
        mark.ColoredUI().push_back(Ref<platform::UiGraphic>(&outline));
        markTemplate = &templateRoot;

        const Vector2 zero(0, 0);
        const Vector2 one(1, 1);
        UiRect& root = MakeRect("Layout Customizer", &canvas.GetTransform(), zero, zero,
                                {0.5f, 0.5f}, zero, one);
        // Keeps the customizer asleep while its content, panel, template and window are linked;
        // SetActive(true) at the end wakes it with everything in place.
        root.GetEntity().SetActive(false);
        qx_LayoutCustomizer& customizer = root.GetEntity().AddComponent<qx_LayoutCustomizer>();
        UiRect& editor = MakeRect("Editor", &root, zero, zero, {0.5f, 0.5f}, zero, one);
        editorContent = &editor.GetEntity();
        UiRect& panel = MakeRect("Marks Panel", &root, zero, zero, {0.5f, 0.5f}, zero, one);
        customizer.content = editor.GetEntity();
        customizer.marksPanel = panel;
        customizer.markUITemplate = mark;
        if (withWindow) customizer.propertiesWindow = MakeWindow(canvas);
        root.GetEntity().SetActive(true);
        return customizer;
    }
    qx_LayoutPropertiesWindow& MakeWindow(Canvas& canvas) {
        UiRect& root = MakeRect("Properties", &canvas.GetTransform(), {600, 0}, {300, 400});
        qx_LayoutPropertiesWindow& made =
            root.GetEntity().AddComponent<qx_LayoutPropertiesWindow>();
        UiRect& content = MakeRect("Window", &root, {0, 0}, {300, 400});
        UiRect& props = MakeRect("Props", &content, {0, 0}, {300, 300});
        auto slider = [&](const std::string& name, float y, const char* operation) {
            UiRect& rect = MakeRect(name, &props, {0, y}, {200, 20});
            platform::Slider& s = rect.GetEntity().AddComponent<platform::Slider>();
            // The operation is bound by name, so a change of the slider's value reaches the
            // window's method of that name.
            s.onValueChanged.AddPersistentCall(made, operation);
            return &s;
        };
        opacitySlider = slider("Opacity", 50, "OnOpacityChange");
        sizeSlider = slider("Size", -50, "OnSizeChange");
        UiRect& icon = MakeRect("Fold", &content, {0, 180}, {30, 30});
        made.content = content.GetEntity();
        made.propsWindow = props.GetEntity();
        made.opacitySlider = *opacitySlider;
        made.sizeSlider = *sizeSlider;
        made.visibilityImg = icon.GetEntity().AddComponent<platform::UiImage>();
        // The window only gets references made from raw pointers; the fixture's icons array owns
        // the sprites and keeps them alive.
        for (auto& sprite : icons) {
            sprite = std::make_shared<platform::Sprite>();
            made.visibleIcons.push_back(Ref<platform::Sprite>(sprite.get()));
        }
        window = &made;
        return made;
    }

    // Throwing ends the test with a readable message where a null mark would otherwise be
    // dereferenced, for example when the customizer was not opened first.
    static qx_LayoutMark& MarkOf(qx_ModifiableLayout& control) {
        qx_LayoutMark* mark = control.LayoutMark();
        if (mark == nullptr) throw std::runtime_error("the control has no mark");
        return *mark;
    }
    static UiRect& RectOf(qx_LayoutBase& component) { return *component.ThisRectTransform(); }
    // The rectangle's centre in its parent's units.
    static Vector2 Centre(UiRect& rect) {
        // GetRect gives the corner relative to the pivot, so the pivot's local position is added.
        // With width 100, pivot x 0.25 and local x 10, the corner is at -25 and the centre at 10 -
        // 25 + 50 = 35. Scale and rotation are not taken into account.
        const platform::Rect r = rect.GetRect();
        const Vector3 p = rect.LocalPosition();
        return {p.x + r.x + r.width / 2.0f, p.y + r.y + r.height / 2.0f};
    }

    void Frame() { world.Step(1.0 / 60); }

    World world;
    platform::MemoryPreferenceStore preferences;
    CaptureLogSink log;
    std::shared_ptr<qx_LayoutCustomizerSettings> settings;
    // Null until MakeWindow has run, as are the two slider pointers; a second call makes all three
    // point at the newer window.
    qx_LayoutPropertiesWindow* window = nullptr;
    platform::Slider* opacitySlider = nullptr;
    platform::Slider* sizeSlider = nullptr;
    Entity* editorContent = nullptr;
    Entity* markTemplate = nullptr;
    std::array<std::shared_ptr<platform::Sprite>, 2> icons;
};

}  // namespace layout_customizer::testing
