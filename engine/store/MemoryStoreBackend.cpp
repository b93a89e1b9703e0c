// Commits into a map; a transaction cannot fail here.
#include "engine/store/MemoryStoreBackend.h"

#include <utility>

namespace eng {

// Holds the committed contents in memory and applies each batch of changes directly, so Write and
// Flush report success and leave the error text alone.
MemoryStoreBackend::MemoryStoreBackend(StoreContents initial, std::string description)
    : committed_(std::move(initial)), description_(std::move(description)) {}

bool MemoryStoreBackend::Write(std::span<const StoreChange> changes, std::string& /*error*/) {
    for (const StoreChange& change : changes) {
        // A null value pointer means the key was deleted.
        if (change.value)
            committed_.insert_or_assign(*change.key, *change.value);
        else
            committed_.erase(*change.key);
    }
    ++transactions_;
    return true;
}

bool MemoryStoreBackend::Flush(std::string& /*error*/) {
    return true;
}

}  // namespace eng
