#include "platform/content/content_error.h"

#include "platform/core/log.h"
#include "platform/json/json_node.h"

namespace platform {

std::string ContentError::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
        text += ':';
        text += std::to_string(column);
    }
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    return text;
}

void ContentReport::Add(ContentError error) {
    if (log_) Log::Error(error.ToString());
    errors_.push_back(std::move(error));
}

void ContentReport::Add(std::string_view file, const JsonNode& where, std::string_view message) {
    ContentError error;
    error.file = std::string(file);
    error.path = where.Path();
    if (const auto position = where.Position()) {
        error.line = position->line;
        error.column = position->column;
    }
    error.message = std::string(message);
    Add(std::move(error));
}

}  // namespace platform
