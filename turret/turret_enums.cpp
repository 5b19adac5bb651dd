/*
 * Both overloads pass the value to the platform's reflection lookup, which yields its name.
 */
#include "turret/turret_enums.h"

namespace turret {

std::string_view ToName(StateID id) {
    return platform::EnumToName(id);
}
std::string_view ToName(Transition transition) {
    return platform::EnumToName(transition);
}

}  // namespace turret
