// The in-memory store backend: what tests use, and what the game plays from when its data folder
// cannot be written. Keeps the committed contents and counts transactions so tests can see writes.
#pragma once

#include <cstddef>

#include "engine/store/StoreBackend.h"

namespace eng {

class MemoryStoreBackend final : public StoreBackend {
public:
    MemoryStoreBackend() = default;
    // Starts from `initial`, e.g. what a read-only file held.
    explicit MemoryStoreBackend(StoreContents initial, std::string description = "memory");

    StoreContents LoadAll() override { return committed_; }
    bool Write(std::span<const StoreChange> changes, std::string& error) override;
    bool Flush(std::string& error) override;
    bool IsPersistent() const override { return false; }
    std::string Describe() const override { return description_; }

    // What has been committed so far, and how many transactions did it.
    const StoreContents& Committed() const { return committed_; }
    std::size_t TransactionCount() const { return transactions_; }

private:
    StoreContents committed_;
    std::string description_ = "memory";
    std::size_t transactions_ = 0;
};

}  // namespace eng
