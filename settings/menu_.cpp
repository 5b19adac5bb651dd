/*
 * Keeps the first menu as the singleton, applies the stored quality level at start and hands panel
 * changes to the detail helpers, which both receive the same `curPan_`.
 */
#include "settings/menu_.h"

#include "platform/core/application.h"
#include "platform/core/world.h"
#include "platform/render/quality_levels.h"
#include "platform/storage/preference_store.h"
#include "settings/detail/keep_first.h"
#include "settings/detail/menu_panels.h"
#include "settings/detail/quality_index.h"

namespace settings {

void Menu_::OnCreate() {
    copy_ = !detail::KeepFirstAcrossLoads(*this, instance_);
}

void Menu_::OnStart() {
    // Relies on OnCreate having set `copy_`, so that a copy does not apply the level again.
    if (copy_) return;
    const int stored = platform::PreferenceStore::Current().GetInt(qualSection, 0);
    platform::QualityLevels::SetQualityLevel(detail::QualityIndexInList(stored, qualSection));
}

void Menu_::GoMainMenu() {
    detail::ShowMainMenu(mainMenuPan, curPan_);
}

void Menu_::GoVideoOptions() {
    detail::ShowVideoOptions(mainMenuPan, videoOptionsPan, curPan_);
}

void Menu_::CloseGame() {
    platform::Application::Quit();
}

}  // namespace settings
