#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout_customizer/layout_setup_data.h"
#include "layout_customizer/qx_layout_base.h"
#include "platform/core/content_event.h"
#include "platform/core/entity.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/ui/ui_rect.h"

namespace layout_customizer {

class qx_LayoutMark;
class qx_LayoutPropertiesWindow;
class qx_ModifiableLayout;

// The layout editor's controller, one per scene, found through Instance(). At
// creation it loads the saved layout of `setupKey` and gives every registered
// control its saved placement; opening makes and shows a mark per control and
// takes a snapshot; the editor's buttons apply (save and close), cancel
// (snapshot back, close) or set everything to the design placement.
//
// Event order: opening calls onOpen, then m_onCustomizerOpen, then shows the
// marks, then takes the snapshot; closing calls onClose, then
// m_onCustomizerClosed; applying raises m_onChangesApplied, then calls
// onChangesApplied, then closes.
class qx_LayoutCustomizer : public qx_LayoutBase {
  public:
    static constexpr std::string_view DEFAULT_SETUP_KEY = "default";
    static constexpr std::string_view DUPLICATE_REGISTRATION = "The layout key \"";

    std::string setupKey{DEFAULT_SETUP_KEY};
    platform::ContentEvent<> m_onCustomizerOpen;
    platform::ContentEvent<> m_onCustomizerClosed;
    platform::ContentEvent<> m_onChangesApplied;
    platform::Ref<qx_LayoutMark> markUITemplate;  // its entity is copied for every control
    platform::Ref<qx_LayoutPropertiesWindow> propertiesWindow;  // optional
    platform::Ref<platform::Entity> content;     // the editor UI, shown while editing
    platform::Ref<platform::UiRect> marksPanel;  // parent of the marks
    platform::Event<> onOpen;
    platform::Event<> onClose;
    platform::Event<> onChangesApplied;

    // The first active customizer of the loaded scenes, cached while it exists.
    static qx_LayoutCustomizer* Instance();
    // Registers a control with Instance() (once; nothing without a customizer).
    // A key that an earlier registered control already has is warned about,
    // naming both.
    static void AddLayoutMarkInstance(qx_ModifiableLayout* mark);
    // The control's saved record, by its layout key; false when there is none.
    static bool LoadLayoutDataFor(const qx_ModifiableLayout& layout,
                                  std::shared_ptr<LayoutRectData>& rectData);

    void OnCreate() override;

    void LoadSetup();
    // Opens the editor (again, in full, when it is open).
    void ActiveCustomizer();
    void SetActiveMarks(bool active);
    void PrepareAllMarks();
    void FetchMarksRectTransforms();
    // Saves every registered control's placement under the setup key and closes.
    void ApplyModifications();
    // Back to the snapshot taken at opening (placements and opacity), and closes.
    void Cancel();
    void ResetModifications();
    // Every control to its design placement; nothing is saved, the editor stays open.
    void SetAllToDefault();
    void OnMarkSelected(qx_LayoutMark* mark);

    qx_ModifiableLayout* SelectedLayout() const;
    void SetSelectedLayout(qx_ModifiableLayout* layout);
    bool IsSetupLoaded() const { return isSetupLoaded_; }
    void SetIsSetupLoaded(bool loaded) { isSetupLoaded_ = loaded; }
    const std::shared_ptr<LayoutSetupData>& LayoutData() const { return layoutData_; }
    void SetLayoutData(std::shared_ptr<LayoutSetupData> data) { layoutData_ = std::move(data); }
    // The registered controls in registration order (destroyed ones included).
    const std::vector<platform::Ref<qx_ModifiableLayout>>& LayoutMarks() const {
        return layoutMarks;
    }

    static void Describe(platform::TypeBuilder& t);

  private:
    // After applying: a warning for each control partly off screen and each
    // pair of controls that overlap on screen.
    void WarnAboutPlacement() const;

    platform::Ref<qx_ModifiableLayout> selectedLayout_;
    bool isSetupLoaded_ = false;
    std::shared_ptr<LayoutSetupData> layoutData_;
    std::vector<platform::Ref<qx_ModifiableLayout>> layoutMarks;
    inline static platform::Ref<qx_LayoutCustomizer> _instance;
};

}  // namespace layout_customizer
