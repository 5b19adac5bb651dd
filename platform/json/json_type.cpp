/*
 * Maps each JSON node kind to the fixed lower-case word used in error reasons.
 */
#include "platform/json/json_type.h"

namespace platform {

std::string_view JsonTypeName(JsonType type) {
    switch (type) {
        case JsonType::Missing:
            return "missing";
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return "bool";
        case JsonType::Number:
            return "number";
        case JsonType::String:
            return "string";
        case JsonType::Array:
            return "array";
        case JsonType::Object:
            return "object";
    }
    // Reached only by a value that matches no enumerator, such as one made by a cast.
    return "unknown";
}

}  // namespace platform
