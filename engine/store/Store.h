// The persistent key-value store: integers, floats and texts by key, read from an in-memory copy
// and committed to the backend (SQLite file or memory) once per changed frame. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/StoreBackend.h"

namespace eng {

class AppLoop;

// Hashes keys as views, so a look-up by string_view builds no string.
struct StoreKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};
using StoreIndex = std::unordered_map<std::string, StoreValue, StoreKeyHash, std::equal_to<>>;

class Store {
public:
    // Opens the SQLite store at `path`. Never fails and never stops the game: a file that is not a
    // database or fails its integrity check is moved aside to "<name>.corrupt-<UTC time>" and the
    // store starts empty; a location that cannot be written gives a store that plays from memory
    // (starting from what a readable old file held). Each case logs one warning naming the files.
    static std::unique_ptr<Store> OpenFile(const std::filesystem::path& path);
    // A store that keeps everything in memory (tests, tools).
    static std::unique_ptr<Store> OpenMemory();
    // prefs.sqlite3 in Paths::DataDir().
    static std::filesystem::path DefaultPath();

    // Takes the backend and loads its contents.
    explicit Store(std::unique_ptr<StoreBackend> backend);
    // Commits what is still pending.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The process-wide store the game uses: opened at DefaultPath() on first access unless one was
    // installed with SetMain. Do not keep the reference across SetMain.
    static Store& Main();
    // Installs `store` as the main store (null: the next Main() opens DefaultPath() again) and
    // returns the previous one, so tests can swap in a memory store and restore.
    static std::unique_ptr<Store> SetMain(std::unique_ptr<Store> store);
    // Whether a main store exists yet; EndFrame uses it so a frame never opens the file.
    static bool HasMain();
    // Called by the app loop at the end of every frame: commits the main store if it changed.
    static void EndFrame();
    // Hooks the main store into `loop`: EndFrame in the EndOfFrame phase, and Save when the app
    // loses focus and when it quits. The hooks live as long as the loop.
    static void AttachToLoop(AppLoop& loop);

    bool HasKey(std::string_view key) const;
    // The stored value, or `defaultValue` when the key is absent or holds another type. Reading
    // never creates a key.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // The value with its type, or null when absent.
    const StoreValue* Find(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, StoreValue value);
    void DeleteKey(std::string_view key);

    // Writes every changed key in one transaction and makes it durable. Returns false (with one
    // warning per run of failures) when the backend refused; the changes stay pending then.
    bool Save();
    // Commits the pending changes in one transaction if there are any; no-op otherwise. The app
    // loop calls it once per frame, so a killed process loses at most the frame in progress.
    bool CommitIfDirty();

    bool IsDirty() const { return !dirty_.empty(); }
    std::size_t DirtyCount() const { return dirty_.size(); }
    std::size_t KeyCount() const { return values_.size(); }
    // Every key with its value, in no particular order.
    const StoreIndex& Contents() const { return values_; }
    // Successful transactions since open.
    std::size_t CommitCount() const { return commits_; }
    // False when this store plays from memory: nothing written outlives the process.
    bool IsPersistent() const { return backend_->IsPersistent(); }
    std::string Describe() const { return backend_->Describe(); }

private:
    bool Commit();
    void Warn(const std::string& what, const std::string& error, const std::string& then);
    void Changed(std::string_view key, StoreValue value);

    std::unique_ptr<StoreBackend> backend_;
    StoreIndex values_;
    std::set<std::string, std::less<>> dirty_;
    std::size_t commits_ = 0;
    bool failing_ = false;  // warned about a failed write; quiet until one succeeds
    std::string lastError_;  // why the last write failed, for the warning at exit
    bool writing_ = false;  // a crash callback may save while a commit is under way
};

}  // namespace eng
