#include "platform/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/object.h"

namespace platform {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool consoleMuted = false;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteConsole(const LogRecord& record) {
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
        std::fprintf(stderr, "%s[%.*s] %s%s\n", start, static_cast<int>(level.size()), level.data(),
                     record.text.c_str(), end);
    } else {
        std::fprintf(stderr, "%s[%.*s] %s (%s %s)%s\n", start, static_cast<int>(level.size()),
                     level.data(), record.text.c_str(), record.contextType.c_str(),
                     record.contextName.c_str(), end);
    }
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
    LogRecord record;
    record.level = level;
    record.text = std::string(text);
    if (context != nullptr) {
        record.contextName = context->Name();
        record.contextType = std::string(context->TypeName());
        record.contextId = context->InstanceId();
    }
    // A sink may remove itself while writing; walk a copy.
    const std::vector<LogSink*> sinks = State().sinks;
    for (LogSink* sink : sinks)
        sink->Write(record);
    if (!State().consoleMuted) WriteConsole(record);
}

void Log::AddSink(LogSink* sink) {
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
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.text == text; });
}

}  // namespace platform
