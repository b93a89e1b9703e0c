// Log state is process-wide and guarded by one mutex; sinks are called outside no lock of theirs.
#include "engine/core/Log.h"

#include <cstdint>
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
    std::filesystem::path filePath;
    std::uintmax_t fileBytes = 0;
    std::string lastLine;       // the last line written to the file
    std::size_t lastRepeats = 0;  // copies of it written or held back after the first
    std::size_t heldBack = 0;     // copies beyond Log::MaxRepeats, not written
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::vector<std::pair<std::size_t, LogSink>> sinks;
    std::size_t nextSinkId = 1;
};

// The state is built on first use, so logging works even from another static object's constructor.
LogState& State() {
    static LogState state;
    return state;
}

void RotateIfFull(LogState& s);

// Writes one line and may rotate the file right after it. Expects the mutex held and the file
// open, and leaves the repeat bookkeeping alone, so FlushHeldBack can use it for its count line.
void WriteLine(LogState& s, const std::string& line) {
    s.file << line << '\n';
    s.file.flush();
    // The extra one is the newline; counting here avoids asking the file system for the size on
    // every line.
    s.fileBytes += line.size() + 1;
    RotateIfFull(s);
}

// The count of the copies a run of one line held back, once the run ends.
void FlushHeldBack(LogState& s) {
    if (s.heldBack == 0) return;
    const std::size_t n = s.heldBack;
    // Cleared before writing, so the same copies are reported only once.
    s.heldBack = 0;
    WriteLine(s, "[info] (the line above was repeated " + std::to_string(n) + " more times)");
}

// Moves a full file to "<name>.1" (replacing the older one) and starts a fresh file.
void RotateIfFull(LogState& s) {
    if (s.fileBytes < Log::RotateBytes || s.filePath.empty()) return;
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.filePath;
    old += ".1";
    std::filesystem::rename(s.filePath, old, ec);
    // If the rename failed, the full file is still in place, so it is appended to rather than
    // emptied.
    s.file.open(s.filePath, ec ? std::ios::app : std::ios::trunc);
    // After a failed rename the real size is kept, so the next write tries to rotate again.
    s.fileBytes = ec ? std::filesystem::file_size(s.filePath, ec) : 0;
    if (ec) s.fileBytes = 0;
}

// Writes a line unless it continues an overlong run. With MaxRepeats at 100, 150 equal lines in a
// row give 101 written lines, the first and 100 copies; the other 49 are held back and reported as
// a count when the run ends. The level is part of the comparison, so the same message at another
// level starts a new run.
void WriteToFile(LogState& s, LogLevel level, std::string_view message) {
    std::string line = "[" + std::string(ToString(level)) + "] " + std::string(message);
    if (line == s.lastLine) {
        // A line repeated without end (a bad asset asked for every frame) would fill the disk.
        if (++s.lastRepeats > Log::MaxRepeats) {
            ++s.heldBack;
            return;
        }
    } else {
        // The count goes out before the new line, so that "the line above" still refers to the
        // repeated one.
        FlushHeldBack(s);
        s.lastRepeats = 0;
        s.lastLine = line;
    }
    WriteLine(s, line);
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
    // Sinks are copied under the lock and called after it is released, so a sink may itself log or
    // add and remove sinks without deadlocking. Such changes take effect from the next record.
    std::vector<std::pair<std::size_t, LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled && level >= s.stderrLevel) {
            // The views need not end in a null character, so their lengths are passed along.
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                         ToString(level).data(), static_cast<int>(message.size()), message.data());
        }
        if (s.file.is_open()) WriteToFile(s, level, message);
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
        LogState& s = State();
        // Any pending count belongs to the old file, so it is written before the path changes.
        if (s.file.is_open()) FlushHeldBack(s);
        s.file.close();
        s.filePath = path;
        // Every written line starts with "[", so a cleared lastLine matches none and the first
        // line always begins a new run.
        s.lastLine.clear();
        s.lastRepeats = s.heldBack = 0;
        s.fileBytes = std::filesystem::file_size(path, ec);
        // A file that does not exist yet has no size, and the error value is huge; without this
        // reset it would count as full.
        if (ec) s.fileBytes = 0;
        // A file already full is moved aside and reopened here; otherwise the next line opens it
        // for appending.
        RotateIfFull(s);
        if (!s.file.is_open()) s.file.open(path, std::ios::app);
        if (s.file.is_open()) return true;
        s.filePath.clear();
    }
    // Must stay outside the block above: Warning takes the same mutex, which is not recursive.
    Warning("log file " + path.string() + " cannot be opened; logging to stderr only");
    return false;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    LogState& s = State();
    if (s.file.is_open()) FlushHeldBack(s);
    s.file.close();
    s.filePath.clear();
}

std::size_t Log::AddSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    // Ids start at 1 and are not reused, so a stale id cannot remove a later sink.
    const std::size_t id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(std::size_t id) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the destructor has to remove it.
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
    // The comparison adds one for a match and zero otherwise.
    for (const auto& r : records_) n += r.level == level;
    return n;
}

}  // namespace eng
