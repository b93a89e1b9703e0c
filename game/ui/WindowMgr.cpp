// Window creation, opening, closing and the mask pool. Templates come through LocalAssetMgr
// ("ui/Win_<name>", "ui/Prefab/<name>"); windows go under the UI root's layer canvases.
#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/LogTool.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/util/LocalAssetMgr.h"

// Builds windows on demand by name and keeps them for reuse, so closing one hides it from openList
// but not from allList. Opening goes through GetWindow, which answers from allList or falls back
// to InstantiateWin, and then hands over to the window's own DoOpen; closing mirrors this with
// DoClose. The window's hasOpen flag decides whether a request does anything, while openList
// records names in opening order for group closing and IsOpen. Masks are pooled separately and
// reused once their state is None again.
void WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        LogTool::ErrLog(*this, "open window fail window is null " + name);
        return;
    }
    if (window->hasOpen) return;
    // Done before the name joins openList, so the group sweep doesn't visit the very window being
    // opened.
    if (const int group = window->windowInfo().group; group != 0) CloseGroupWindow(group);
    openList.push_back(name);
    // The last sibling draws on top of the others under the same parent, so a reopened window
    // comes out in front.
    window->gameObject().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        LogTool::ErrLog(*this, "open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    if (const auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end())
        openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Iterates over a copy because closing a window erases its name from openList, which would
    // invalidate the iterators of a loop over the list itself.
    const std::vector<std::string> open = openList;
    for (const std::string& name : open) {
        const auto it = allList.find(name);
        if (it == allList.end()) continue;
        BaseWindow* window = it->second.window.Get();
        // The reference is empty once the window object is gone, so such a name is passed over.
        if (window && window->windowInfo().group == group) window->CloseWindow();
    }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    if (const auto it = allList.find(name); it != allList.end()) {
        // A failed creation is remembered, so a broken template is loaded and logged once, not on
        // every request; only Clear allows another try.
        if (it->second.failed) return nullptr;
        // An object already marked for destruction can still be reachable through the weak
        // reference, hence the second test.
        if (BaseWindow* window = it->second.window.Get(); window && !window->IsDestroying())
            return window;
        // Its scene was cleared under it (tests): make it again.
        std::erase(openList, name);
    }
    BaseWindow* window = InstantiateWin(name);
    // Stores failures too: a null window sets failed to true. For a remade window this overwrites
    // the dead entry.
    allList[name] = WindowEntry{window, window == nullptr};
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    const auto source = LocalAssetMgr::Instance().Load_UI(winName);
    if (!source) {
        LogTool::ErrLog(*this, "无法获得窗口" + winName + "资源！");
        return nullptr;
    }
    eng::GameObject& instance = source->Instantiate(nullptr);
    if (!instance.IsActiveSelf()) {
        // The creation hooks (InitCtrl) must run now, not at the first opening.
        LogTool::WarnLog(*this,
                         "ui/Win_" + winName + " is stored inactive; windows are authored active");
        instance.SetActive(true);
    }
    instance.SetName("Win_" + winName);
    // Hidden only after the creation hooks have run; the window stays so until it is opened.
    instance.SetActive(false);
    auto* window = instance.GetComponent<BaseWindow>();
    if (!window) {
        LogTool::ErrLog(*this, "预制上没有挂对应的脚本:" + winName);
        // Nothing will ever open it; leaving it would only litter the scene.
        eng::Destroy(&instance);
        return nullptr;
    }
    if (window->WindowName() != winName) {
        LogTool::ErrLog(*this, "ui/Win_" + winName + " carries the window " + window->WindowName() +
                                   "; it is used as " + winName);
    }
    // The requested name becomes the key even when the class name differs, because allList and
    // openList are indexed by the requested name.
    window->key_ = winName;
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    if (UIRootTwoD* root = UIRootTwoD::Ensure())
        root->SortWindow(window.transform(), window.windowInfo().windowType);
}

std::shared_ptr<MaskItemView> WindowMgr::GetMaskView(eng::Transform& winTR) {
    std::shared_ptr<MaskItemView> view;
    for (const auto& candidate : maskItemViewList) {
        // A pooled mask whose object has been destroyed is skipped, even though its state says it
        // is free.
        if (candidate->State == UIMaskState::None && candidate->ItemGO) {
            view = candidate;
            break;
        }
    }
    if (!view) {
        // Created under the window's own parent, making the two siblings, so that the mask can be
        // ordered beneath it.
        eng::GameObject* mask = InstantiateUIPrefab("WindowMask", winTR.gameObject().Parent());
        if (!mask) return nullptr;
        view = std::make_shared<MaskItemView>(*mask);
        maskItemViewList.push_back(view);
    }
    view->SetData(winTR);
    return view;
}

eng::GameObject* WindowMgr::InstantiateUIPrefab(const std::string& name, eng::GameObject* parent) {
    // The loader logs a missing template with its path.
    const auto source = LocalAssetMgr::Instance().Load_UIPrefab(name);
    if (!source) return nullptr;
    return &source->Instantiate(parent);
}

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
    // Cached window pointers are stale from here on; the changed number is how their holders find
    // out.
    ++generation_;
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}
