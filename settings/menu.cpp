/*
 * Passes each menu operation on to the panel helpers, the application or the world; curPan_
 * carries the opened panel from GoVideoOptions to GoMainMenu.
 */
#include "settings/menu.h"

#include "platform/core/application.h"
#include "platform/core/world.h"
#include "settings/detail/keep_first.h"
#include "settings/detail/menu_panels.h"

namespace settings {

void Menu::OnCreate() {
    // The result can be ignored because no further set-up follows.
    detail::KeepFirstAcrossLoads(*this, instance_);
}

void Menu::GoMainMenu() {
    detail::ShowMainMenu(mainMenuPan, curPan_);
}

void Menu::GoVideoOptions() {
    detail::ShowVideoOptions(mainMenuPan, videoOptionsPan, curPan_);
}

void Menu::CloseGame() {
    platform::Application::Quit();
}

void Menu::LoadTestScene() {
    GetWorld().LoadScene(1);
}

}  // namespace settings
