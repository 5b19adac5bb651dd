/*
 * Joins the position, the path if there is one and the reason of a JSON error into one line.
 */
#include "platform/json/json_error.h"

namespace platform {

std::string JsonError::ToString() const {
    std::string text = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                       " (byte " + std::to_string(offset) + ")";
    if (!path.empty()) text += " at " + path;
    text += ": ";
    text += reason;
    return text;
}

}  // namespace platform
