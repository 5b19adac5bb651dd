#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Object;

// Named event counters that gameplay bumps ("shots fired", "enemies spawned")
// and a runner prints in its summary. Process-wide, main thread only; names are
// kept in the order they were first counted so that summaries read the same on
// every run.
class Counters {
  public:
    static void Add(std::string_view name, std::int64_t amount = 1);
    // Counts one event that happened to `subject` (the weapon that fired, the
    // enemy that died) and tells the listener, with a detail when there is one
    // ("Idle -> Deploying").
    static void AddFor(std::string_view name, const Object* subject, std::string_view detail = {});
    // Tells the listener of an event that is not counted (a hit).
    static void Note(std::string_view name, const Object* subject, std::string_view detail = {});

    // Hears every AddFor and Note (a runner's trace); one at a time, none by
    // default. The subject may be null; it is alive for the call only.
    using Listener =
        std::function<void(std::string_view name, const Object* subject, std::string_view detail)>;
    static void SetListener(Listener listener);
    // Whether a listener is set: a detail that costs something to make is made
    // only then.
    static bool Listening();
    // 0 for a name never counted.
    static std::int64_t Get(std::string_view name);
    // Every counter, in first-counted order.
    static std::vector<std::pair<std::string, std::int64_t>> All();
    // Forgets every counter (the start of a run, tests).
    static void Reset();
};

}  // namespace platform
