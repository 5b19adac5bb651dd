#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Kinds of JSON node. `Missing` is the kind of a placeholder: what indexing an
// object by a name it lacks (or anything that is not an object) gives.
enum class JsonType : std::uint8_t { Missing, Null, Bool, Number, String, Array, Object };

// "missing", "null", "bool", "number", "string", "array", "object".
std::string_view JsonTypeName(JsonType type);

}  // namespace platform
