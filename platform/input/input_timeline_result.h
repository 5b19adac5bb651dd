#pragma once
// Included by input_timeline.h, after InputTimeline.

#include <utility>
#include <variant>

#include "platform/json/json_error.h"

namespace platform {

class InputTimeline;

// Either the timeline read from JSON or the first fault: its place in the text,
// its JSON Pointer ("/events/3/key") and the reason ("unknown key name
// \"Spcae\"").
class InputTimelineResult {
  public:
    InputTimelineResult(InputTimeline timeline) : value_(std::move(timeline)) {}
    InputTimelineResult(JsonError error) : value_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<InputTimeline>(value_); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    InputTimeline& Timeline() { return std::get<InputTimeline>(value_); }
    const InputTimeline& Timeline() const { return std::get<InputTimeline>(value_); }
    // Only when not Ok().
    const JsonError& Error() const { return std::get<JsonError>(value_); }

  private:
    std::variant<InputTimeline, JsonError> value_;
};

}  // namespace platform
