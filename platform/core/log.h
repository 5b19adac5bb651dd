#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class LogLevel : std::uint8_t { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// One message as the sinks receive it. The context is copied at logging time so
// that a record outlives the object it names.
struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string contextName;      // empty without a context object
    std::string contextType;      // the context's class name, when it has one
    std::uint64_t contextId = 0;  // Object::InstanceId(), 0 without context
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

// The engine's log. Messages go to every installed sink, then to the console
// unless it is muted. Main thread only, like the rest of the runtime.
//
// A line that one source (the same context object, level and text) logs again
// in the next frame, and in each frame after, is not written again: the
// repeats are counted and written as one line, the text followed by
// " ... repeated 1,000 times", once a frame ends without it (or at
// FlushRepeats). Lines repeated within one frame, and lines outside frames,
// are all written.
class Log {
  public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // The world's frame ended (World::Step calls it).
    static void EndFrame();
    // Writes the repeat counts of the lines still repeating (a world ends).
    static void FlushRepeats();

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    // The console sink writes to stderr, coloured when stderr is a terminal.
    static void SetConsoleMuted(bool muted);
    static bool ConsoleMuted();
};

// Collects every record while it lives; tests assert exact texts and order.
// Mutes the console for its lifetime unless asked not to.
class CaptureLogSink final : public LogSink {
  public:
    explicit CaptureLogSink(bool muteConsole = true);
    ~CaptureLogSink() override;
    CaptureLogSink(const CaptureLogSink&) = delete;
    CaptureLogSink& operator=(const CaptureLogSink&) = delete;

    void Write(const LogRecord& record) override { records_.push_back(record); }

    const std::vector<LogRecord>& Records() const { return records_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    std::size_t Count(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { records_.clear(); }

  private:
    std::vector<LogRecord> records_;
    bool restoreMuted_ = false;
};

}  // namespace platform
