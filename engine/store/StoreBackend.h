// Where a Store keeps its values between runs: the interface every backend implements (SQLite
// file, memory), and the value records that pass through it. Backends are used on one thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace eng {

// One stored value: a 32-bit integer, a 32-bit float or a text. The alternative is the type.
using StoreValue = std::variant<std::int32_t, float, std::string>;

// Every key with its value, as a backend hands it over at open.
using StoreContents = std::map<std::string, StoreValue, std::less<>>;

// One change to persist: a new value for the key, or no value when the key was deleted.
struct StoreChange {
    const std::string* key = nullptr;
    const StoreValue* value = nullptr;  // null: delete the key
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // Every key the backend holds; the Store calls it once, right after construction.
    virtual StoreContents LoadAll() = 0;

    // Persists all changes atomically: either every change is kept or none is. On failure returns
    // false and puts a one-line reason into `error`; the Store then keeps the changes pending.
    virtual bool Write(std::span<const StoreChange> changes, std::string& error) = 0;

    // Makes what Write has kept durable beyond a crash of the whole system (power loss), where the
    // backend distinguishes the two. Called when the app saves on losing focus or quitting.
    virtual bool Flush(std::string& error) = 0;

    // False when nothing written here outlives the process.
    virtual bool IsPersistent() const = 0;

    // A short name for logs: the file path, or "memory".
    virtual std::string Describe() const = 0;
};

}  // namespace eng
