// Log state is process-wide and guarded by one mutex; sinks are called outside no lock of theirs.
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::vector<std::pair<std::size_t, LogSink>> sinks;
    std::size_t nextSinkId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<std::pair<std::size_t, LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled && level >= s.stderrLevel) {
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                         ToString(level).data(), static_cast<int>(message.size()), message.data());
        }
        if (s.file.is_open()) {
            s.file << '[' << ToString(level) << "] " << message << '\n';
            s.file.flush();
        }
        sinks = s.sinks;
    }
    const LogRecord record{level, std::string(message)};
    for (auto& [id, sink] : sinks) sink(record);
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

bool Log::OpenFile(const std::filesystem::path& path) {
    {
        std::lock_guard lock(State().mutex);
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        State().file.close();
        State().file.open(path, std::ios::app);
        if (State().file.is_open()) return true;
    }
    Warning("log file " + path.string() + " cannot be opened; logging to stderr only");
    return false;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

std::size_t Log::AddSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    const std::size_t id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(std::size_t id) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](const LogRecord& record) { records_.push_back(record); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& r : records_)
        if (r.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& r : records_)
        if (r.level == level && r.message.find(text) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& r : records_) n += r.level == level;
    return n;
}

}  // namespace eng
