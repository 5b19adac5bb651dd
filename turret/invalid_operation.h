#pragma once

#include <stdexcept>

namespace turret {

// Raised by an operation called on an object whose set-up does not allow it
// (a life module without difficulty levels). The runtime catches it at the
// hook boundary and logs its text at error level with the component.
class InvalidOperation : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace turret
