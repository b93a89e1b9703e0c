// A child control of a window, bound once by its slash path under the window root. A broken path
// is logged when the window binds it (naming the window and the path); afterwards the control is
// simply absent: Get() gives nullptr and Do() does nothing, so later use never crashes.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

template <class T>
class WindowCtrl {
public:
    WindowCtrl() = default;
    WindowCtrl(T* control, std::string path) : control_(control), path_(std::move(path)) {}

    // The control, or nullptr when its path was broken (or the control was destroyed since).
    T* Get() const { return control_.Get(); }
    explicit operator bool() const { return static_cast<bool>(control_); }
    // Runs f(control) when the control is there; otherwise nothing.
    template <class F>
    void Do(F&& f) const {
        if (T* control = control_.Get()) std::forward<F>(f)(*control);
    }
    // Shows or hides the control's object (the object itself for WindowCtrl<GameObject>).
    void SetShown(bool shown) const {
        Do([shown](T& c) {
            if constexpr (std::is_same_v<T, eng::GameObject>)
                c.SetActive(shown);
            else
                c.gameObject().SetActive(shown);
        });
    }
    // The path it was bound with ("Root/BG/btnAds").
    const std::string& Path() const { return path_; }

private:
    eng::WeakRef<T> control_;
    std::string path_;
};
