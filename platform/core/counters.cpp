/*
 * Totals live in one process-wide vector and the listener in a separate static. Add touches only
 * the totals, Note only the listener, and AddFor does both. Reset clears the totals and leaves the
 * listener set.
 */
#include "platform/core/counters.h"

#include <utility>

namespace platform {
namespace {

// Few names, many bumps: a linear scan over a short vector beats hashing the
// name, and it keeps the first-counted order for free.
std::vector<std::pair<std::string, std::int64_t>>& Table() {
    // Built on first use, so counting works even during the static initialization of another
    // source file.
    static std::vector<std::pair<std::string, std::int64_t>> table;
    return table;
}

Counters::Listener& CurrentListener() {
    static Counters::Listener listener;
    return listener;
}

}  // namespace

void Counters::AddFor(std::string_view name, const Object* subject, std::string_view detail) {
    // Counted first, so a listener that calls Get sees the new total.
    Add(name);
    Note(name, subject, detail);
}

void Counters::Note(std::string_view name, const Object* subject, std::string_view detail) {
    if (const Listener& listener = CurrentListener()) listener(name, subject, detail);
}

bool Counters::Listening() {
    return static_cast<bool>(CurrentListener());
}

void Counters::SetListener(Listener listener) {
    // An empty function turns listening off, as Note and Listening test it as a bool.
    CurrentListener() = std::move(listener);
}

void Counters::Add(std::string_view name, std::int64_t amount) {
    auto& table = Table();
    for (auto& [counterName, value] : table) {
        if (counterName == name) {
            value += amount;
            return;
        }
    }
    table.emplace_back(std::string(name), amount);
}

std::int64_t Counters::Get(std::string_view name) {
    for (const auto& [counterName, value] : Table())
        if (counterName == name) return value;
    return 0;
}

std::vector<std::pair<std::string, std::int64_t>> Counters::All() {
    return Table();
}

void Counters::Reset() {
    Table().clear();
}

}  // namespace platform
