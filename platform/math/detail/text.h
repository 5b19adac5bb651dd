#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/math/functions.h"

namespace platform::detail {

// "<prefix>(a, b, c)" with FloatToText values. Built by appending: GCC 12
// reports a false -Wrestrict on chains of `"literal" + std::string`.
inline std::string FloatList(std::string_view prefix, std::initializer_list<float> values) {
    std::string out(prefix);
    out += '(';
    bool first = true;
    for (const float v : values) {
        if (!first) out += ", ";
        out += math::FloatToText(v);
        first = false;
    }
    out += ')';
    return out;
}

}  // namespace platform::detail
