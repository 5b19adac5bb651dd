#pragma once

#include <utility>
#include <variant>

#include "platform/json/json_document.h"
#include "platform/json/json_error.h"

namespace platform {

// Either the parsed document or why the text is not JSON.
class JsonParseResult {
  public:
    JsonParseResult(JsonDocument document) : value_(std::move(document)) {}
    JsonParseResult(JsonError error) : value_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<JsonDocument>(value_); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    JsonDocument& Document() { return std::get<JsonDocument>(value_); }
    const JsonDocument& Document() const { return std::get<JsonDocument>(value_); }
    // Only when not Ok().
    const JsonError& Error() const { return std::get<JsonError>(value_); }

  private:
    std::variant<JsonDocument, JsonError> value_;
};

}  // namespace platform
