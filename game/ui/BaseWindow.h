// The window component: a fixed lifecycle (create, open, close) with hooks that concrete windows
// fill in, open and close animations on unscaled time, the empty-area close button and the modal
// mask. Windows are made from templates by WindowMgr, kept for the whole run and only shown and
// hidden. Every window is also a controller of the container (models, commands, event records);
// handles of its registrations go into `msgHandles`, which the base ClearMsg releases.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/LogTool.h"
#include "game/core/UnregisterHandle.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowCtrl.h"
#include "game/ui/WindowInfo.h"
#include "game/util/Util.h"

class BaseWindow : public eng::Component, public ILogInterface, protected AppAccess {
public:
    BaseWindow() = default;
    ~BaseWindow() override = default;

    eng::WeakRef<eng::GameObject> emptyClose;  // the empty-area close button, with closeOnEmpty
    std::shared_ptr<MaskItemView> mask;        // the mask under this window, or none
    // True from the moment the window starts opening until it starts closing.
    bool hasOpen = false;
    eng::TweenHandle tweener;  // the running open or close tween, whose end runs OnOpen / OnClose
    eng::WeakRef<eng::CanvasGroup> canvasGroup;  // alpha of the whole window

    // The settings on the window's object, found on first use. A template without them gets a
    // default WindowInfo (logged), so the window still works.
    WindowInfo& windowInfo();

    // The class name: the key of the window in WindowMgr and in its template "ui/Win_" + name.
    std::string WindowName() const;
    // The name WindowMgr made it under; the class name unless a template carries another
    // window's class (logged when it is made). Closing goes by this name.
    std::string WindowKey() const { return key_.empty() ? WindowName() : key_; }

    // Lifecycle; called by WindowMgr only. Opening an open window, or closing a closed one, does
    // nothing.
    void DoOpen();
    void DoClose(bool needPlay);

    // Asks WindowMgr to close this window by its name (WindowKey); close buttons call it.
    virtual void CloseWindow();

    // The component T (Button, Text, Image, RectTransform, ... or eng::GameObject itself) on the
    // child at the slash path under the window root. A broken path logs an error naming the window
    // and the path and gives an empty control.
    template <class T>
    WindowCtrl<T> GetControl(std::string_view path) const;

protected:
    // Binds child controls; once, when the window is created.
    virtual void InitCtrl() {}
    // Hooks that no framework path calls; kept for windows that want them.
    virtual void DestroyUI() {}
    virtual void InitBtn() {}
    // Every opening, in this order: OnPreOpen (still hidden), InitMsg, then OnOpen once the opening
    // animation is over.
    virtual void OnPreOpen() {}
    virtual void InitMsg() {}
    virtual void OnOpen() {}
    // Every closing, in this order: ClearMsg, OnPreClose, then OnClose once the closing animation
    // is over. An override of OnClose must call BaseWindow::OnClose, which frees the mask and
    // hides the window; one of ClearMsg should call BaseWindow::ClearMsg.
    virtual void ClearMsg();
    virtual void OnPreClose() {}
    virtual void OnClose();

    // Registrations made while open (event records, observable values, ...).
    UnregisterList msgHandles;

    // The creation hook: empty-area close button, InitCtrl, canvas group. Runs once.
    void Awake() final;
    // Windows live for the whole run, but one destroyed while open (a cleared scene) must not
    // stay registered anywhere: runs ClearMsg. An override must call this one.
    void OnDestroy() override;

private:
    void AddClose();
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void PlayAnim(bool opening);
    void AddMask();
    // Stops the running tweens without completing them (their callbacks do not run).
    void StopTweens();
    eng::CanvasGroup& Group();
    eng::TweenHandle Animate(OpenAnimType type, bool opening);
    // The end of an animation: OnOpen or OnClose.
    void Finish(bool opening);

    friend class WindowMgr;
    std::string key_;
    eng::WeakRef<WindowInfo> m_windowInfo;
    // The alpha half of ScaleAndAlpha, stopped together with `tweener`.
    eng::TweenHandle fadeTweener_;
};

void LogMissingControl(const BaseWindow& window, std::string_view path, std::string_view kind);

template <class T>
WindowCtrl<T> BaseWindow::GetControl(std::string_view path) const {
    T* control = nullptr;
    if constexpr (std::is_same_v<T, eng::GameObject>) {
        control = gameObject().Find(path);
    } else {
        control = Util::GetChildControl<T>(&gameObject(), path);
    }
    if (!control) LogMissingControl(*this, path, TypeName<T>());
    return WindowCtrl<T>(control, std::string(path));
}
