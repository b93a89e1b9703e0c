// Generic base of every concrete window T (class MainWindow : public
// BaseWindowWrapper<MainWindow>): T::Instance() reaches the one window of that class, creating it
// hidden on first use.
#pragma once

#include <cstdint>

#include "engine/scene/WeakRef.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // The window of class T from WindowMgr (created hidden if needed, never opened by this), or
    // nullptr when its template is missing or broken.
    static T* Instance() {
        WindowMgr& mgr = WindowMgr::Instance();
        if (!instance_ || generation_ != mgr.Generation()) {
            instance_ = dynamic_cast<T*>(mgr.GetWindow(WindowNameOf<T>()));
            generation_ = mgr.Generation();
        }
        return instance_.Get();
    }

private:
    static inline eng::WeakRef<T> instance_;
    static inline std::uint64_t generation_ = 0;
};
