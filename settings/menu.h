#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace settings {

// Main-menu controller, first generation: a singleton that survives scene
// loads and switches between the main-menu panel and the video-options panel.
// A later copy destroys its own entity at creation, so the panels used are
// always the first instance's.
class Menu : public platform::Component {
  public:
    platform::Ref<platform::Entity> videoOptionsPan;
    platform::Ref<platform::Entity> mainMenuPan;

    static Menu* Instance() { return instance_.TryGet(); }

    void GoMainMenu();
    void GoVideoOptions();
    void CloseGame();
    // Loads the scene at build index 1.
    void LoadTestScene();

    void OnCreate() override;

    // The panel opened from the main menu; none at first.
    const platform::Ref<platform::Entity>& CurrentPanel() const { return curPan_; }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("videoOptionsPan", &Menu::videoOptionsPan)
            .Field("mainMenuPan", &Menu::mainMenuPan)
            .Operation("GoMainMenu", &Menu::GoMainMenu)
            .Operation("GoVideoOptions", &Menu::GoVideoOptions)
            .Operation("CloseGame", &Menu::CloseGame)
            .Operation("LoadTestScene", &Menu::LoadTestScene);
    }

  private:
    platform::Ref<platform::Entity> curPan_;
    static inline platform::Ref<Menu> instance_;
};

}  // namespace settings
