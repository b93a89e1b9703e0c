// Work on a file started ahead on a worker thread and taken once by whoever loads the file: a
// decode the first frames would otherwise wait for in the middle of them. Results are kept by the
// file's canonical path with the file's write time at the start; a file written again since is
// not served, so its loader reads it afresh and never gets a stale result. Where no thread can be
// had (a web build without pthreads, or a thread that cannot start) nothing is started and every
// load does its own work.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace eng {

template <typename Result>
class FilePrefetches {
public:
    // Starts `work` for `file` unless work for it is waiting to be taken already.
    void Start(const std::filesystem::path& file, std::function<Result()> work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        (void)file;
        (void)work;
#else
        std::filesystem::path key = KeyOf(file);
        std::lock_guard lock(mutex_);
        if (pending_.contains(key)) return;
        const auto written = WriteTime(key);
        try {
            pending_.emplace(std::move(key), Pending{written, std::async(std::launch::async, std::move(work))});
        } catch (const std::system_error&) {
            // No thread to be had: the load does the work itself when it comes.
        }
#endif
    }

    // The result of the work started for `file`, waited for; nothing when none was started or the
    // file was written since it began. Either way the work is forgotten: a second Take has nothing.
    std::optional<Result> Take(const std::filesystem::path& file) {
        Pending taken;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return std::nullopt;
            const auto it = pending_.find(KeyOf(file));
            if (it == pending_.end()) return std::nullopt;
            taken = std::move(it->second);
            pending_.erase(it);
        }
        Result result = taken.work.get();
        if (WriteTime(file) != taken.written) return std::nullopt;
        return result;
    }

private:
    static std::filesystem::path KeyOf(const std::filesystem::path& file) {
        std::error_code ec;
        auto key = std::filesystem::weakly_canonical(file, ec);
        return ec ? file : key;
    }
    static std::filesystem::file_time_type WriteTime(const std::filesystem::path& file) {
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(file, ec);
        return ec ? std::filesystem::file_time_type::min() : time;
    }

    struct Pending {
        std::filesystem::file_time_type written;
        std::future<Result> work;
    };
    std::mutex mutex_;
    std::map<std::filesystem::path, Pending> pending_;
};

}  // namespace eng
