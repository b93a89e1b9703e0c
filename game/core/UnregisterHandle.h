// Handles returned by every listener registration (event records, observable values), and a list
// of them that an object releases together. A handle outliving its source does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/ListenerList.h"

class UnregisterHandle {
public:
    UnregisterHandle() = default;
    UnregisterHandle(std::weak_ptr<ListenerRemover> source, std::uint64_t id)
        : source_(std::move(source)), id_(id) {}

    // Removes the listener. Safe to call twice, from inside a delivery, or after the source is gone.
    void Unregister() {
        if (const auto source = source_.lock()) source->RemoveListener(id_);
        source_.reset();
    }

    // False for a default-made handle and after Unregister.
    bool IsBound() const { return !source_.expired(); }

private:
    std::weak_ptr<ListenerRemover> source_;
    std::uint64_t id_ = 0;
};

// The handles one owner (a window, a view, a controller) keeps; released together by
// UnregisterAll, and on destruction so a destroyed owner can never be called back.
class UnregisterList {
public:
    UnregisterList() = default;
    ~UnregisterList() { UnregisterAll(); }
    UnregisterList(const UnregisterList&) = delete;
    UnregisterList& operator=(const UnregisterList&) = delete;
    UnregisterList(UnregisterList&&) noexcept = default;
    UnregisterList& operator=(UnregisterList&& other) noexcept {
        if (this != &other) {
            UnregisterAll();
            handles_ = std::move(other.handles_);
        }
        return *this;
    }

    void Add(UnregisterHandle handle) { handles_.push_back(std::move(handle)); }

    void UnregisterAll() {
        std::vector<UnregisterHandle> handles;
        handles.swap(handles_);
        for (auto& h : handles) h.Unregister();
    }

    std::size_t Count() const { return handles_.size(); }

private:
    std::vector<UnregisterHandle> handles_;
};
