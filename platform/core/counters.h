#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Named event counters that gameplay bumps ("shots fired", "enemies spawned")
// and a runner prints in its summary. Process-wide, main thread only; names are
// kept in the order they were first counted so that summaries read the same on
// every run.
class Counters {
  public:
    static void Add(std::string_view name, std::int64_t amount = 1);
    // 0 for a name never counted.
    static std::int64_t Get(std::string_view name);
    // Every counter, in first-counted order.
    static std::vector<std::pair<std::string, std::int64_t>> All();
    // Forgets every counter (the start of a run, tests).
    static void Reset();
};

}  // namespace platform
