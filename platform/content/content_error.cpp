/*
 * Turns problems found in content files into one-line texts and collects them. Both Add overloads
 * end in the one that takes a finished error, so logging and storing happen in one place. Repeated
 * JSON members take the same route: the document removes them and lists them, and each becomes an
 * error at the place of the repeat.
 */
#include "platform/content/content_error.h"

#include "platform/core/log.h"
#include "platform/json/json_document.h"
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
    // Logged before the move below, which may leave the error's strings empty.
    if (log_) Log::Error(error.ToString());
    errors_.push_back(std::move(error));
}

void ContentReport::Add(std::string_view file, const JsonNode& where, std::string_view message) {
    ContentError error;
    error.file = std::string(file);
    error.path = where.Path();
    // Without a text position the line stays 0, and ToString then leaves out both line and column.
    if (const auto position = where.Position()) {
        error.line = position->line;
        error.column = position->column;
    }
    error.message = std::string(message);
    Add(std::move(error));
}

std::string DuplicateMemberMessage(const JsonDuplicateMember& duplicate) {
    return "the member \"" + duplicate.name + "\" appears again; the first one, at line " +
           std::to_string(duplicate.first.line) + ", column " +
           std::to_string(duplicate.first.column) + ", is kept";
}

bool ReportDuplicateMembers(std::string_view file, JsonDocument& document, ContentReport& report) {
    const std::vector<JsonDuplicateMember> duplicates = document.RemoveDuplicateMembers();
    for (const JsonDuplicateMember& duplicate : duplicates) {
        ContentError error;
        error.file = std::string(file);
        error.path = duplicate.path;
        // The error points at the repeat, while its message gives the place of the member that was
        // kept.
        error.line = duplicate.repeated.line;
        error.column = duplicate.repeated.column;
        error.message = DuplicateMemberMessage(duplicate);
        report.Add(std::move(error));
    }
    return duplicates.empty();
}

}  // namespace platform
