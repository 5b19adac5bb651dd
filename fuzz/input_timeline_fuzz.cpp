// Any bytes as an input timeline: read or refused with a place, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/input_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::InputTimeline::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
