/*
 * Builds and logs the error for a class-level call made while there is no world.
 */
#include "platform/render/detail/current_service.h"

#include <string>

#include "platform/core/log.h"

namespace platform::detail {

void LogNoWorld(std::string_view operation) {
    std::string text(operation);
    text += " was called while no world exists; the call is ignored.";
    Log::Error(text);
}

}  // namespace platform::detail
