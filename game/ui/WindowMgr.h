// The window manager: creates windows from their templates by class name ("ui/Win_" + name),
// opens and closes them (exclusive groups, drawing order within a layer canvas), and keeps the
// pool of modal masks. A process-wide single instance; windows and masks live for the whole run.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"
#include "game/ui/MaskItemView.h"

class BaseWindow;

// The key of window class T: its class name ("MainWindow").
template <class T>
std::string WindowNameOf() {
    return TypeName<T>();
}

class WindowMgr : public Singleton<WindowMgr>, public ILogInterface {
public:
    WindowMgr() = default;

    // Opens the window of class T (created from its template on first use). A window of a
    // non-zero group first closes the open windows of that group. Opening an open window does
    // nothing (it is not brought to the front). An unknown or broken window logs
    // "open window fail window is null " + name.
    template <class T>
    void OpenWindow() {
        OpenWindow(WindowNameOf<T>());
    }
    void OpenWindow(const std::string& name);

    template <class T>
    void CloseWindow() {
        CloseWindow(WindowNameOf<T>());
    }
    // Closes the named window if it is open (with its closing animation).
    void CloseWindow(const std::string& winName);
    // Closes every open window whose WindowInfo::group equals `group` (0 included), through each
    // window's virtual CloseWindow.
    void CloseGroupWindow(int group);

    // The window of that name, created (hidden) on first request. nullptr, for good, when its
    // template is missing or carries no window component.
    BaseWindow* GetWindow(const std::string& name);
    // Loads "ui/Win_" + winName, instantiates it as "Win_" + winName, hidden, under its layer
    // canvas. Errors: "无法获得窗口{0}资源！", "预制上没有挂对应的脚本:" + name.
    BaseWindow* InstantiateWin(const std::string& winName);
    // Moves the window under the UI root's canvas for its WindowType, keeping its local placement.
    void WinSetParent(BaseWindow& window);
    // A free mask of the pool (or a new one) placed directly beneath `winTR`; nullptr when the
    // mask template is missing.
    std::shared_ptr<MaskItemView> GetMaskView(eng::Transform& winTR);

    // An instance of the interface part "ui/Prefab/" + name under `parent` (a scene root when
    // nullptr); nullptr (logged) when the template is missing.
    eng::GameObject* InstantiateUIPrefab(const std::string& name, eng::GameObject* parent);

    // Nothing to prepare.
    void Init() {}
    // Forgets every window, the open list and the mask pool without touching the scene objects
    // (tests use it with a fresh scene).
    void Clear();

    // Names of the open windows, in the order they were opened.
    const std::vector<std::string>& OpenList() const { return openList; }
    bool IsOpen(std::string_view name) const;
    const std::vector<std::shared_ptr<MaskItemView>>& MaskItemViewList() const {
        return maskItemViewList;
    }
    // Grows on every Clear, so cached window instances know to look again.
    std::uint64_t Generation() const { return generation_; }

private:
    struct WindowEntry {
        eng::WeakRef<BaseWindow> window;
        bool failed = false;  // the template was missing or broken: stays none
    };

    std::map<std::string, WindowEntry, std::less<>> allList;
    std::vector<std::string> openList;
    std::vector<std::shared_ptr<MaskItemView>> maskItemViewList;
    std::uint64_t generation_ = 0;
};
