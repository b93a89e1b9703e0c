// The platform log: information, warning and error lines to stderr, to a log file in the data
// directory, and to any sinks added at run time (tests capture the log through a sink).
// Main-thread use is the norm; writes are serialised so a stray thread cannot tear a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

using LogSink = std::function<void(const LogRecord&)>;

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines at or above this level go to stderr (default Info). Sinks and the file get every line.
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);

    // Appends to `path` (created with its folder). Returns false, with one warning, when the file
    // cannot be opened; logging then goes on without a file. The file never grows past about
    // RotateBytes: a full file becomes "<path>.1" (the one older file kept) and a new one starts,
    // at open and while writing. A line repeated more than MaxRepeats times in a row is written
    // MaxRepeats times more, then once as a count when another line comes or the file closes.
    static bool OpenFile(const std::filesystem::path& path);
    static constexpr std::uintmax_t RotateBytes = 1024 * 1024;
    static constexpr std::size_t MaxRepeats = 100;
    static void CloseFile();

    // Adds a sink; the returned id removes it. Sinks are called in the order they were added.
    static std::size_t AddSink(LogSink sink);
    static void RemoveSink(std::size_t id);
};

// Captures every log line while alive; for tests and for tools that report the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    std::size_t sinkId_ = 0;
};

}  // namespace eng
