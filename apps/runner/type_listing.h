#pragma once

#include <ostream>
#include <string>

namespace runner {

// `runner types [TYPE]`: every content type of the registry (or one), with its
// fields (type, default, enumeration names, the one-line meaning) and read-only
// properties. False (after writing why, with the nearest name) for an unknown
// type.
bool ListTypes(std::ostream& out, std::ostream& err, const std::string* only);

}  // namespace runner
