/*
 * Runs the layout editor: it keeps the list of registered controls, loads and saves their
 * placements, and opens and closes the editing session. Registration goes through static functions
 * that act on the customizer found by Instance(), so a control needs no reference to it. A session
 * prepares the marks, shows them and takes a snapshot, and ends by saving new records or by
 * putting the snapshot back. Destroyed controls stay in the list and are passed over.
 */
#include "layout_customizer/qx_layout_customizer.h"

#include <algorithm>
#include <array>

#include "layout_customizer/qx_layout_mark.h"
#include "layout_customizer/qx_layout_properties_window.h"
#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"

namespace layout_customizer {
namespace {

using Controls = std::vector<platform::Ref<qx_ModifiableLayout>>;

// Calls fn for each registered control that still exists. The list may grow
// while it is walked (a control created by a listener registers itself).
template <class F>
void ForEachControl(const Controls& controls, F&& fn) {
    // The index and the fresh size() matter: registration appends to this vector, which may
    // reallocate and would invalidate iterators. A control added during the walk is visited in the
    // same walk.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (qx_ModifiableLayout* control = controls[i].TryGet()) fn(*control);
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

struct ScreenBox {
    float minX, minY, maxX, maxY;
};

// The control's rectangle on screen, in pixels; false when it has none or its
// canvas does not draw in screen pixels (only overlay canvases are judged).
bool ScreenBoxOf(qx_ModifiableLayout& control, ScreenBox& box) {
    platform::UiRect* rect = control.ThisRectTransform();
    if (rect == nullptr || !IsOverlay(control.ParentCanvas())) return false;
    const std::array<platform::Vector3, 4> corners = rect->WorldCorners();
    // Starting from the first corner needs no sentinel values, and taking all four makes the
    // corner order irrelevant. The box is axis-aligned: a 100 by 100 control turned by 45 degrees
    // gives one of about 141 by 141.
    box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const platform::Vector3& c : corners) {
        box.minX = std::min(box.minX, c.x);
        box.minY = std::min(box.minY, c.y);
        box.maxX = std::max(box.maxX, c.x);
        box.maxY = std::max(box.maxY, c.y);
    }
    return true;
}

}  // namespace

qx_LayoutCustomizer* qx_LayoutCustomizer::Instance() {
    // A reference to a destroyed customizer counts as empty, so a later scene's one is found here.
    // Without a hit the search is repeated on the next call.
    if (!_instance) {
        platform::World* world = platform::World::Current();
        if (world == nullptr) return nullptr;
        _instance = platform::Ref<qx_LayoutCustomizer>(world->FindFirst<qx_LayoutCustomizer>());
    }
    return _instance.TryGet();
}

void qx_LayoutCustomizer::AddLayoutMarkInstance(qx_ModifiableLayout* mark) {
    qx_LayoutCustomizer* customizer = Instance();
    if (customizer == nullptr || mark == nullptr) return;
    Controls& controls = customizer->layoutMarks;
    // A control can arrive twice, from its own registration and from OnCreate(), so a second
    // arrival is dropped before the key check could match it against itself.
    if (std::find(controls.begin(), controls.end(), platform::Ref<qx_ModifiableLayout>(mark)) !=
        controls.end())
        return;
    for (const platform::Ref<qx_ModifiableLayout>& other : controls) {
        const qx_ModifiableLayout* registered = other.TryGet();
        // Destroyed controls no longer claim their key. A match only warns: the new control is
        // still added below, and the break limits the message to the first holder of the key.
        if (registered == nullptr || registered->layoutKey != mark->layoutKey) continue;
        platform::Log::Warning(std::string(DUPLICATE_REGISTRATION) + mark->layoutKey + "\" of " +
                                   Quoted(mark->Name()) + " is also the key of " +
                                   Quoted(registered->Name()) +
                                   ": only the first of them is saved.",
                               mark);
        break;
    }
    controls.push_back(platform::Ref<qx_ModifiableLayout>(mark));
}

bool qx_LayoutCustomizer::LoadLayoutDataFor(const qx_ModifiableLayout& layout,
                                            std::shared_ptr<LayoutRectData>& rectData) {
    // Cleared first, so a caller that reuses its pointer doesn't keep an earlier control's record
    // when this returns false.
    rectData = nullptr;
    qx_LayoutCustomizer* customizer = Instance();
    if (customizer == nullptr || customizer->layoutData_ == nullptr) return false;
    rectData = customizer->layoutData_->GetDataFor(layout.layoutKey);
    return rectData != nullptr;
}

void qx_LayoutCustomizer::OnCreate() {
    // Controls made before any customizer existed registered nowhere; the
    // scene's customizer takes them now (in the scene's order), so that they
    // get their saved placement too. Controls not created yet register
    // themselves when they are.
    if (Instance() == this)
        for (qx_ModifiableLayout* control : GetWorld().FindAll<qx_ModifiableLayout>())
            if (control->Created()) AddLayoutMarkInstance(control);
    // Loading comes after the registration above, because it initialises the controls that are on
    // the list by then.
    LoadSetup();
    if (qx_LayoutPropertiesWindow* window = propertiesWindow.TryGet()) window->Hide();
}

void qx_LayoutCustomizer::LoadSetup() {
    // The data is stored before the controls are initialised, so a LoadLayoutDataFor() call made
    // during Init() reads this setup. With nothing saved an empty setup takes its place, and the
    // setup still counts as loaded.
    layoutData_ = LayoutSetupData::LoadSetup(setupKey);
    if (layoutData_ == nullptr) layoutData_ = std::make_shared<LayoutSetupData>();
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) { control.Init(); });
    isSetupLoaded_ = true;
    if (platform::Entity* editor = content.TryGet()) editor->SetActive(false);
}

void qx_LayoutCustomizer::ActiveCustomizer() {
    // Marks are prepared before SetActiveMarks() shows them. The snapshot comes last, so reopening
    // an open editor makes the current placements the ones that Cancel() returns to.
    PrepareAllMarks();
    if (qx_LayoutPropertiesWindow* window = propertiesWindow.TryGet()) window->Hide();
    SetActiveMarks(true);
    FetchMarksRectTransforms();
}

void qx_LayoutCustomizer::SetActiveMarks(bool active) {
    if (active) {
        onOpen.Invoke();
        m_onCustomizerOpen.Invoke();
    } else {
        onClose.Invoke();
        m_onCustomizerClosed.Invoke();
    }
    if (platform::Entity* editor = content.TryGet()) editor->SetActive(active);
    // The list is walked after the listeners have run, so a control registered by one of them is
    // included. Existing marks lose their selected look here, on opening and on closing alike.
    ForEachControl(layoutMarks, [active](qx_ModifiableLayout& control) {
        control.SetActiveMark(active);
        if (qx_LayoutMark* mark = control.LayoutMark()) mark->SetActiveSectionUI(false);
    });
}

void qx_LayoutCustomizer::PrepareAllMarks() {
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) { control.Prepare(); });
}

void qx_LayoutCustomizer::FetchMarksRectTransforms() {
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) { control.FetchRectTransform(); });
}

void qx_LayoutCustomizer::ApplyModifications() {
    auto setup = std::make_shared<LayoutSetupData>();
    ForEachControl(layoutMarks, [&setup](qx_ModifiableLayout& control) {
        // The record is refreshed from the rectangle first; otherwise the setup would be given a
        // control whose record predates the drag.
        control.FetchRectTransform();
        setup->AddData(control);
    });
    // The new setup is in memory and handed to storage before the listeners run, so LayoutData()
    // already returns it to them. The placement check only logs and holds nothing back.
    layoutData_ = setup;
    LayoutSetupData::SaveFor(setupKey, *setup);
    WarnAboutPlacement();
    m_onChangesApplied.Invoke();
    onChangesApplied.Invoke();
    SetActiveMarks(false);
}

void qx_LayoutCustomizer::Cancel() {
    ResetModifications();
    SetActiveMarks(false);
}

void qx_LayoutCustomizer::ResetModifications() {
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) {
        qx_LayoutMark* mark = control.LayoutMark();
        // This ends only the current control's turn; the walk goes on. A control without a mark
        // has its opacity left alone too.
        if (mark == nullptr) return;
        mark->ApplyRect();
        // The snapshot holds the opacity too: a player who cancels gets it back.
        if (control.allowModifyOpacity) {
            if (platform::UiGroup* group = control.CanvasAlpha())
                group->alpha = control.ThisRectData()->Opacity;
        }
    });
}

void qx_LayoutCustomizer::SetAllToDefault() {
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) { control.ResetToOriginal(); });
    // The window goes second: it resets its current control once more and reloads its sliders,
    // which would otherwise still show the edited values.
    if (qx_LayoutPropertiesWindow* window = propertiesWindow.TryGet()) window->ResetLayout();
}

void qx_LayoutCustomizer::OnMarkSelected(qx_LayoutMark* mark) {
    if (mark == nullptr) return;
    // Clears the old highlight without needing to know which mark had it.
    ForEachControl(layoutMarks, [](qx_ModifiableLayout& control) {
        if (qx_LayoutMark* other = control.LayoutMark()) other->SetActiveSectionUI(false);
    });
    const platform::Ref<qx_ModifiableLayout> pressed(mark->LayoutEntity());
    if (selectedLayout_ == pressed) {
        selectedLayout_.Reset();
        mark->SetActiveSectionUI(false);
    } else {
        mark->SetActiveSectionUI(true);
    }
    if (qx_LayoutPropertiesWindow* window = propertiesWindow.TryGet()) {
        window->PrepareForLayout(mark->LayoutEntity());
        window->Show();
    }
}

qx_ModifiableLayout* qx_LayoutCustomizer::SelectedLayout() const {
    return selectedLayout_.TryGet();
}

void qx_LayoutCustomizer::SetSelectedLayout(qx_ModifiableLayout* layout) {
    selectedLayout_ = platform::Ref<qx_ModifiableLayout>(layout);
}

void qx_LayoutCustomizer::WarnAboutPlacement() const {
    const float width = static_cast<float>(platform::Screen::Width());
    const float height = static_cast<float>(platform::Screen::Height());
    std::vector<std::pair<qx_ModifiableLayout*, ScreenBox>> boxes;
    ForEachControl(layoutMarks, [&](qx_ModifiableLayout& control) {
        ScreenBox box{};
        if (!ScreenBoxOf(control, box)) return;
        if (box.minX < 0.0f || box.minY < 0.0f || box.maxX > width || box.maxY > height)
            platform::Log::Warning(
                "The control " + Quoted(control.Name()) + " lies partly off the screen.", &control);
        boxes.emplace_back(&control, box);
    });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a control with itself: three boxes give
        // 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const ScreenBox& a = boxes[i].second;
            const ScreenBox& b = boxes[j].second;
            // Strict comparisons let neighbours share an edge: spans 0 to 100 and 100 to 200 fail
            // 100 < 100, so no overlap is reported.
            if (a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY)
                platform::Log::Warning("The controls " + Quoted(boxes[i].first->Name()) + " and " +
                                           Quoted(boxes[j].first->Name()) + " overlap on screen.",
                                       boxes[j].first);
        }
    }
}

void qx_LayoutCustomizer::Describe(platform::TypeBuilder& t) {
    t.Field("setupKey", &qx_LayoutCustomizer::setupKey)
        .Field("m_onCustomizerOpen", &qx_LayoutCustomizer::m_onCustomizerOpen)
        .Field("m_onCustomizerClosed", &qx_LayoutCustomizer::m_onCustomizerClosed)
        .Field("m_onChangesApplied", &qx_LayoutCustomizer::m_onChangesApplied)
        .Field("markUITemplate", &qx_LayoutCustomizer::markUITemplate)
        .Field("propertiesWindow", &qx_LayoutCustomizer::propertiesWindow)
        .Field("content", &qx_LayoutCustomizer::content)
        .Field("marksPanel", &qx_LayoutCustomizer::marksPanel)
        .Operation("ActiveCustomizer", &qx_LayoutCustomizer::ActiveCustomizer)
        .Operation("ApplyModifications", &qx_LayoutCustomizer::ApplyModifications)
        .Operation("Cancel", &qx_LayoutCustomizer::Cancel)
        .Operation("SetAllToDefault", &qx_LayoutCustomizer::SetAllToDefault)
        .Property("IsSetupLoaded", &qx_LayoutCustomizer::IsSetupLoaded);
}

}  // namespace layout_customizer
