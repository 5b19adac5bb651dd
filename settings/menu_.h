#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace settings {

// Main-menu controller, second generation: as Menu, and when it starts it
// applies the stored quality level ("videoQuality", 0 when missing; a level
// outside the project's list is clamped to it with one warning). The options
// panel VideoOptions_ returns to the main menu through it.
class Menu_ : public platform::Component {
  public:
    static constexpr std::string_view qualSection = "videoQuality";

    platform::Ref<platform::Entity> videoOptionsPan;
    platform::Ref<platform::Entity> mainMenuPan;

    static Menu_* Instance() { return instance_.TryGet(); }

    void GoMainMenu();
    void GoVideoOptions();
    void CloseGame();

    void OnCreate() override;
    void OnStart() override;

    const platform::Ref<platform::Entity>& CurrentPanel() const { return curPan_; }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("videoOptionsPan", &Menu_::videoOptionsPan)
            .Field("mainMenuPan", &Menu_::mainMenuPan)
            .Operation("GoMainMenu", &Menu_::GoMainMenu)
            .Operation("GoVideoOptions", &Menu_::GoVideoOptions)
            .Operation("CloseGame", &Menu_::CloseGame);
    }

  private:
    platform::Ref<platform::Entity> curPan_;
    bool copy_ = false;
    static inline platform::Ref<Menu_> instance_;
};

}  // namespace settings
