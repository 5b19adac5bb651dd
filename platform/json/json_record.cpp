/*
 * Builds the error for a node that could not be read into a record: the mismatch form words the
 * reason, then hands over to the general form, which adds position and path.
 */
#include "platform/json/json_record.h"

namespace platform::detail {

bool JsonRecordFail(const JsonNode& node, std::string_view reason, JsonError& error) {
    // Cleared first, so a node without a position leaves no stale one behind.
    error = JsonError();
    if (const auto position = node.Position()) {
        error.offset = position->offset;
        error.line = position->line;
        error.column = position->column;
    }
    error.path = node.Path();
    error.reason = reason;
    return false;
}

bool JsonRecordMismatch(const JsonNode& node, std::string_view expected, JsonError& error) {
    std::string reason = "expected ";
    reason += expected;
    reason += ", found ";
    const JsonType type = node.Type();
    // Null and missing take no article: "found null", but "found an array".
    reason += type == JsonType::Array || type == JsonType::Object ? "an " : "";
    reason +=
        type == JsonType::String || type == JsonType::Number || type == JsonType::Bool ? "a " : "";
    reason += JsonTypeName(type);
    return JsonRecordFail(node, reason, error);
}

}  // namespace platform::detail
