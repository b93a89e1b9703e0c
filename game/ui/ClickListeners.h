// The click listeners a window adds to its buttons in InitMsg and removes together in ClearMsg.
// A button destroyed meanwhile is skipped. Main thread only.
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
    ~ClickListeners() { RemoveAll(); }
    ClickListeners(const ClickListeners&) = delete;
    ClickListeners& operator=(const ClickListeners&) = delete;

    // Nothing for a control whose path was broken.
    void Add(const WindowCtrl<eng::Button>& button, std::function<void()> onClick) {
        eng::Button* b = button.Get();
        if (!b) return;
        entries_.emplace_back(eng::WeakRef<eng::Button>(b), b->onClick.AddListener(std::move(onClick)));
    }

    void RemoveAll() {
        for (auto& [button, id] : entries_)
            if (eng::Button* b = button.Get()) b->onClick.RemoveListener(id);
        entries_.clear();
    }

private:
    std::vector<std::pair<eng::WeakRef<eng::Button>, eng::UIEvent<>::ListenerId>> entries_;
};
