/*
 * Switches panels by activating and deactivating their entities. ShowVideoOptions records the
 * panel it opened in curPan and ShowMainMenu hides the panel found there, so both need the same
 * handle.
 */
#pragma once

#include "platform/core/entity.h"
#include "platform/core/object.h"

namespace settings::detail {

// The panel switching shared by both menu generations. Panels destroyed with
// their scene are skipped.
inline void ShowVideoOptions(const platform::Ref<platform::Entity>& mainMenuPan,
                             const platform::Ref<platform::Entity>& videoOptionsPan,
                             platform::Ref<platform::Entity>& curPan) {
    if (platform::Entity* main = mainMenuPan.TryGet()) main->SetActive(false);
    if (platform::Entity* options = videoOptionsPan.TryGet()) {
        options->SetActive(true);
        // Without a live options panel, curPan keeps its earlier value.
        curPan = options;
    }
}

inline void ShowMainMenu(const platform::Ref<platform::Entity>& mainMenuPan,
                         const platform::Ref<platform::Entity>& curPan) {
    // Before the options were ever opened curPan is empty, and only the main menu is activated.
    if (platform::Entity* current = curPan.TryGet()) current->SetActive(false);
    if (platform::Entity* main = mainMenuPan.TryGet()) main->SetActive(true);
}

}  // namespace settings::detail
