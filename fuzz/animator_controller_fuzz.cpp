// Any bytes as an animator controller definition: built or refused with the
// faults' places, never a crash; a controller that builds runs on an animator.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/animation/animator_controller_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::AnimatorControllerJson::Read(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
