// The click listeners a window adds to its buttons while it is open, removed together when it
// closes. A button destroyed meanwhile is skipped. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "game/ui/WindowCtrl.h"

class ClickListeners {
public:
    ClickListeners() = default;
    ClickListeners(const ClickListeners&) = delete;
    ClickListeners& operator=(const ClickListeners&) = delete;
    ~ClickListeners() { Clear(); }

    // Adds `onClick` to the button; an absent button (a broken path) adds nothing.
    void Add(eng::Button* button, std::function<void()> onClick) {
        if (!button) return;
        entries_.push_back({eng::WeakRef<eng::Button>(button),
                            button->onClick.AddListener(std::move(onClick))});
    }
    void Add(const WindowCtrl<eng::Button>& button, std::function<void()> onClick) {
        Add(button.Get(), std::move(onClick));
    }
    // Removes every listener added, exactly those.
    void Clear() {
        for (auto& [button, id] : entries_)
            if (eng::Button* b = button.Get()) b->onClick.RemoveListener(id);
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        eng::WeakRef<eng::Button> button;
        eng::UIEvent<>::ListenerId id;
    };
    std::vector<Entry> entries_;
};
