/*
 * Holds one process-wide set of handlers, built on first use.
 */
#include "platform/content/content_settings.h"

namespace platform {

ContentSettingsHandlers& ContentSettings::Handlers() {
    static ContentSettingsHandlers handlers;
    return handlers;
}

}  // namespace platform
