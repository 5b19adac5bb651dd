#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The valid name nearest to a misspelt one: the fewest single-character edits
// (insert, delete, replace, swap of neighbours; case-insensitive), and only when
// the two are close enough to be a slip (at most a third of the longer name,
// at least one edit). Empty when no name is that close.
std::string NearestName(std::string_view wrong, const std::vector<std::string_view>& names);

// The end of an "unknown ..." message: "; the fields are a, b, c (did you mean
// 'b'?)", with `what` the plural ("fields", "members"); "; Foo has no fields"
// spelt by the caller when the list is empty.
std::string ValidNamesHint(std::string_view what, std::string_view wrong,
                           const std::vector<std::string_view>& names);

}  // namespace platform
