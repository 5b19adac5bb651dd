/*
 * Sends log records to the registered sinks and to stderr, and folds a line that comes back frame
 * after frame into one line with a count. Log::Write compares each line with the folds of recent
 * frames and either counts it or delivers it at once. Log::EndFrame must run once per frame: it
 * advances the counter that folding depends on and writes the counts of runs that have stopped.
 * All of this shares one LogState without a lock, so calls belong on one thread.
 */
#include "platform/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/core/object.h"

namespace platform {
namespace {

// A line that one source logs frame after frame is written once; its repeats
// are counted and written as one line when a frame passes without it.
struct Fold {
    // Kept as written the first time, so the repeat line carries the same level and context
    // without needing the object again.
    LogRecord record;
    std::uint64_t lastFrame = 0;
    // Occurrences held back since the record was written; that first one is not included.
    std::uint64_t repeats = 0;
};

// The same text from two objects, or at two levels, folds separately.
struct FoldKey {
    LogLevel level;
    std::uint64_t contextId;
    std::string text;
    friend bool operator==(const FoldKey&, const FoldKey&) = default;
};
struct FoldKeyHash {
    std::size_t operator()(const FoldKey& key) const {
        return std::hash<std::string>()(key.text) ^ (std::hash<std::uint64_t>()(key.contextId) * 31u) ^
               static_cast<std::size_t>(key.level);
    }
};

struct LogState {
    // Not owned: a sink has to be removed before it is destroyed, as CaptureLogSink does in its
    // destructor.
    std::vector<LogSink*> sinks;
    bool consoleMuted = false;
    std::uint64_t frame = 0;
    std::unordered_map<FoldKey, Fold, FoldKeyHash> folds;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

void WriteConsole(const LogRecord& record) {
    // Asked once; escape codes stay out of output redirected to a file or pipe.
    static const bool colour = isatty(fileno(stderr)) != 0;
    const char* start = "";
    const char* end = "";
    if (colour) {
        switch (record.level) {
            case LogLevel::Info:
                start = "";
                break;
            case LogLevel::Warning:
                start = "\x1b[33m";
                break;
            case LogLevel::Error:
                start = "\x1b[31m";
                break;
        }
        end = record.level == LogLevel::Info ? "" : "\x1b[0m";
    }
    const std::string_view level = LogLevelName(record.level);
    if (record.contextName.empty() && record.contextType.empty()) {
        // The level is a string_view, which need not end in a null, so its length is passed along.
        std::fprintf(stderr, "%s[%.*s] %s%s\n", start, static_cast<int>(level.size()), level.data(),
                     record.text.c_str(), end);
    } else {
        std::fprintf(stderr, "%s[%.*s] %s (%s %s)%s\n", start, static_cast<int>(level.size()),
                     level.data(), record.text.c_str(), record.contextType.c_str(),
                     record.contextName.c_str(), end);
    }
}

void Deliver(const LogRecord& record) {
    // A sink may remove itself while writing; walk a copy.
    const std::vector<LogSink*> sinks = State().sinks;
    for (LogSink* sink : sinks)
        sink->Write(record);
    // Muting silences only the console; sinks still get the record.
    if (!State().consoleMuted) WriteConsole(record);
}

// "1,000"
std::string WithThousands(std::uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so the positions still to come don't shift: 1234567 becomes 1234,567
    // at i = 7, then 1,234,567 at i = 4.
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, ',');
    return digits;
}

void DeliverRepeats(const Fold& fold) {
    if (fold.repeats == 0) return;
    LogRecord record = fold.record;
    // A line logged once in each of five successive frames is written once, then again with " ...
    // repeated 4 times".
    record.text += " ... repeated " + WithThousands(fold.repeats) +
                   (fold.repeats == 1 ? " time" : " times");
    Deliver(record);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& state = State();
    FoldKey key{level, context != nullptr ? context->InstanceId() : 0, std::string(text)};
    if (const auto it = state.folds.find(key); it != state.folds.end()) {
        // Say a line is first logged in frame 10. A second one in frame 10 is written too, as
        // repeats is still 0. One in frame 11 is counted, and so are further ones in frame 11, as
        // repeats is now above 0.
        Fold& fold = it->second;
        // Seen in the frame before (or already repeating in this one).
        if (fold.lastFrame + 1 == state.frame || (fold.lastFrame == state.frame && fold.repeats > 0)) {
            fold.lastFrame = state.frame;
            ++fold.repeats;
            return;
        }
    }
    LogRecord record;
    record.level = level;
    record.text = key.text;
    if (context != nullptr) {
        record.contextName = context->Name();
        record.contextType = std::string(context->TypeName());
        record.contextId = context->InstanceId();
    }
    Deliver(record);
    // Looked up only after Deliver, because a sink runs there and may itself log and change the
    // map. A new key gets a fold with no repeats, for which DeliverRepeats writes nothing.
    Fold& fold = state.folds[std::move(key)];
    DeliverRepeats(fold);  // a run that ended in an earlier frame than the last
    fold.record = std::move(record);
    fold.lastFrame = state.frame;
    fold.repeats = 0;
}

void Log::EndFrame() {
    LogState& state = State();
    ++state.frame;
    // What the frame that ended did not log again is over.
    for (auto it = state.folds.begin(); it != state.folds.end();) {
        // A line last logged in frame 10 survives the end of frame 10 (10 + 1 < 11 is false),
        // since frame 11 may still repeat it, and is closed at the end of frame 11 (11 < 12).
        if (it->second.lastFrame + 1 < state.frame) {
            DeliverRepeats(it->second);
            it = state.folds.erase(it);
        } else {
            ++it;
        }
    }
}

void Log::FlushRepeats() {
    LogState& state = State();
    for (auto& [key, fold] : state.folds)
        DeliverRepeats(fold);
    // With the folds gone, the next occurrence of any line is written in full again.
    state.folds.clear();
}

void Log::AddSink(LogSink* sink) {
    // A sink added twice gets each record twice; RemoveSink takes out both entries.
    if (sink != nullptr) State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleMuted(bool muted) {
    State().consoleMuted = muted;
}
bool Log::ConsoleMuted() {
    return State().consoleMuted;
}

// The mute state is read before the body changes it, so the destructor can put it back. Nested
// captures must end in reverse order, or the last to die restores the muted state it found.
CaptureLogSink::CaptureLogSink(bool muteConsole) : restoreMuted_(Log::ConsoleMuted()) {
    if (muteConsole) Log::SetConsoleMuted(true);
    Log::AddSink(this);
}

CaptureLogSink::~CaptureLogSink() {
    Log::RemoveSink(this);
    Log::SetConsoleMuted(restoreMuted_);
}

std::vector<std::string> CaptureLogSink::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(records_.size());
    for (const auto& r : records_)
        texts.push_back(r.text);
    return texts;
}

std::vector<std::string> CaptureLogSink::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& r : records_)
        if (r.level == level) texts.push_back(r.text);
    return texts;
}

std::size_t CaptureLogSink::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [&](const LogRecord& r) { return r.level == level; }));
}

bool CaptureLogSink::Contains(std::string_view text) const {
    // The whole text must be equal; part of a line is no match.
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.text == text; });
}

}  // namespace platform
