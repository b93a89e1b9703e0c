// The in-memory copy and the set of changed keys; the backend sees only whole transactions.
#include "engine/store/Store.h"

#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/sqlite/SqliteStoreBackend.h"

namespace eng {
namespace {

// Keeps saved values in memory and sends changes to a backend in batches. Reads use values_ alone;
// setters and DeleteKey update it at once and note the key in dirty_. Commit turns the noted keys
// into one backend transaction, normally once per frame through EndFrame, while Save also asks the
// backend to make the data durable. One process-wide store lives in this slot, and the loop hooks
// act on it only if it exists.
std::unique_ptr<Store>& MainSlot() {
    // The main store commits in its destructor at exit and may log then; touching the log first
    // makes the log's state outlive this slot.
    static std::unique_ptr<Store> slot = (Log::RemoveSink(0), nullptr);
    return slot;
}

// Null means either that the key is missing or that it holds another type. Nothing is converted,
// so GetFloat on a key stored as an int returns the default.
template <typename T>
const T* FindAs(const Store& store, std::string_view key) {
    const StoreValue* value = store.Find(key);
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

std::unique_ptr<Store> Store::OpenFile(const std::filesystem::path& path) {
    return std::make_unique<Store>(OpenSqliteStoreBackend(path));
}

std::unique_ptr<Store> Store::OpenMemory() {
    return std::make_unique<Store>(std::make_unique<MemoryStoreBackend>());
}

std::filesystem::path Store::DefaultPath() {
    return Paths::DataDir() / "prefs.sqlite3";
}

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ && "Store needs a backend: use Store::OpenMemory() for a store without a file");
    StoreContents loaded = backend_->LoadAll();
    values_.reserve(loaded.size());
    // Goes around Changed, so loaded keys are not dirty and merely opening a store writes nothing
    // back.
    for (auto& [key, value] : loaded) values_.emplace(key, std::move(value));
}

Store::~Store() {
    // A refusal that lasted to the end (a held lock, a full disk) was warned about once, long
    // ago perhaps: the player's last changes are lost now, so say it again.
    if (!CommitIfDirty())
        Log::Warning("store " + backend_->Describe() + ": " + std::to_string(dirty_.size()) +
                     " changed keys were not saved at exit (" + lastError_ + ")");
}

// Opens the default file on first use, and again after SetMain(nullptr). HasMain only looks, so
// the loop hooks never open a file themselves.
Store& Store::Main() {
    auto& slot = MainSlot();
    if (!slot) slot = OpenFile(DefaultPath());
    return *slot;
}

// The caller receives the previous store and owns it; dropping the result destroys that store,
// which commits its pending changes.
std::unique_ptr<Store> Store::SetMain(std::unique_ptr<Store> store) {
    return std::exchange(MainSlot(), std::move(store));
}

bool Store::HasMain() {
    return MainSlot() != nullptr;
}

void Store::EndFrame() {
    if (HasMain()) MainSlot()->CommitIfDirty();
}

void Store::AttachToLoop(AppLoop& loop) {
    // Late in the phase, after whatever else ends the frame, so its changes ride along.
    loop.Hook(FramePhase::EndOfFrame, "store commit", &Store::EndFrame, 1000);
    // Losing focus and quitting use Save rather than a plain commit, so the backend is flushed as
    // well.
    loop.OnFocusChanged([](bool focused) {
        if (!focused && HasMain()) MainSlot()->Save();
    });
    loop.OnQuit([] {
        if (HasMain()) MainSlot()->Save();
    });
}

bool Store::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

const StoreValue* Store::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = FindAs<std::int32_t>(*this, key);
    return value ? *value : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = FindAs<float>(*this, key);
    return value ? *value : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = FindAs<std::string>(*this, key);
    return value ? *value : std::string(defaultValue);
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    Changed(key, value);
}
void Store::SetFloat(std::string_view key, float value) {
    Changed(key, value);
}
void Store::SetString(std::string_view key, std::string_view value) {
    Changed(key, std::string(value));
}
void Store::Set(std::string_view key, StoreValue value) {
    Changed(key, std::move(value));
}

// A change of type counts as a change even if the number is the same, such as int 1 to float 1. A
// NaN never equals itself, so setting one marks the key each time.
void Store::Changed(std::string_view key, StoreValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Same type and value: nothing to write. Floats compare by value, as a player would expect.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    // Looking first avoids building a string for a key that is already marked.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Store::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key stays in dirty_ though its value is gone; that combination is how Commit recognises
    // a deletion.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool Store::Save() {
    if (!Commit()) return false;
    std::string error;
    // Runs even when nothing was dirty, because earlier frame commits may not have been flushed
    // yet.
    if (!backend_->Flush(error)) {
        Warn("could not make the saved values durable", error, "");
        return false;
    }
    return true;
}

bool Store::CommitIfDirty() {
    return dirty_.empty() || Commit();
}

bool Store::Commit() {
    if (dirty_.empty()) return true;
    // Refuses a commit started from within the backend's Write, while the outer one still holds
    // pointers into both containers.
    if (writing_) return false;
    writing_ = true;
    std::vector<StoreChange> changes;
    changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        // Key and value are passed as pointers into dirty_ and values_, not copies, so neither
        // container may lose these entries until Write returns. A null value asks for deletion.
        changes.push_back({&key, it == values_.end() ? nullptr : &it->second});
    }
    std::string error;
    const bool ok = backend_->Write(changes, error);
    writing_ = false;
    // dirty_ is left as it is, so the next attempt sends these keys again with whatever values
    // they hold by then.
    if (!ok) {
        Warn("could not write " + std::to_string(changes.size()) + " changed keys", error,
             "; keeping them in memory and retrying every frame");
        return false;
    }
    dirty_.clear();
    ++commits_;
    // Rearms the warning, so a later run of failures is reported again.
    failing_ = false;
    return true;
}

void Store::Warn(const std::string& what, const std::string& error, const std::string& then) {
    // Updated even when the warning is suppressed, so the destructor can quote the latest error.
    lastError_ = error;
    if (failing_) return;
    failing_ = true;
    Log::Warning("store " + backend_->Describe() + ": " + what + " (" + error + ")" + then);
}

}  // namespace eng
