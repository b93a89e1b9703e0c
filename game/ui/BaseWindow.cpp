// The window lifecycle and its animations. Tweens run on unscaled time with the tween library's
// default easing; their completion runs OnOpen / OnClose during the tween update.
#include "game/ui/BaseWindow.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/ui/WindowMgr.h"
#include "game/util/SoundMgr.h"

// Takes a window through opening and closing. DoOpen and DoClose flip hasOpen, run the hooks in a
// fixed order and pass on to PlayAnim, which starts a tween or, if the type has none, goes
// straight to Finish; Finish then runs OnOpen or OnClose. Since hasOpen changes first, a repeated
// call during an animation is ignored, while an animated call the other way stops the running
// tweens and takes over.
void LogMissingControl(const BaseWindow& window, std::string_view path, std::string_view kind) {
    LogTool::ErrLog(window,
                    "Win_" + window.WindowName() + " has no " + std::string(kind) + " at \"" +
                        std::string(path) + "\"",
                    window.WindowName());
}

// typeid looks through the reference to the most derived class, so base code gets the concrete
// window's name. In the constructor or destructor of BaseWindow it would give BaseWindow instead.
std::string BaseWindow::WindowName() const {
    return DemangledTypeName(typeid(*this));
}

WindowInfo& BaseWindow::windowInfo() {
    if (WindowInfo* info = m_windowInfo.Get()) return *info;
    WindowInfo* info = gameObject().GetComponent<WindowInfo>();
    if (!info) {
        LogTool::WarnLog(*this, "Win_" + WindowName() + " has no WindowInfo; using the defaults",
                         WindowName());
        info = &gameObject().AddComponent<WindowInfo>();
    }
    m_windowInfo = info;
    return *info;
}

eng::CanvasGroup& BaseWindow::Group() {
    if (eng::CanvasGroup* group = canvasGroup.Get()) return *group;
    eng::CanvasGroup& group = Util::AddMissingComponent<eng::CanvasGroup>(gameObject());
    canvasGroup = &group;
    return group;
}

// AddClose comes first so that emptyClose is known when the loop below has to skip it, and
// InitCtrl comes before the loop so that buttons it creates get the sound too. Buttons added after
// Awake stay silent, and calling RemoveAllListeners on a button later drops its sound.
void BaseWindow::Awake() {
    AddClose();
    InitCtrl();
    Group();
    // Every button of the game sounds the same, so windows need not each remember it; the
    // empty-area close is not a button the player means to press.
    for (eng::Button* button : gameObject().GetComponentsInChildren<eng::Button>(true)) {
        if (emptyClose && &button->gameObject() == emptyClose.Get()) continue;
        button->onClick.AddListener([] { SoundMgr::Instance().PlaySound("click"); });
    }
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose) return;
    eng::GameObject* close =
        WindowMgr::Instance().InstantiateUIPrefab("WindowClose", &gameObject());
    if (!close) return;
    close->SetLayer(gameObject().Layer());
    close->SetName("EmptyClose");
    close->SetParent(&gameObject(), false);
    // As first sibling it lies beneath the window's own content, so it takes only the clicks that
    // content leaves over.
    close->SetAsFirstSibling();
    emptyClose = close;
    if (auto* button = close->GetComponent<eng::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { CloseWindow(); });
    } else {
        LogTool::ErrLog(*this, "ui/Prefab/WindowClose has no Button at its root", WindowName());
    }
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(WindowKey());
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    // The last closing may have left scale or alpha at 0. Without this reset, a window that closes
    // by Scale and opens with None would come back at scale 0, invisible.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
    // With no opening tween, OnOpen has already run inside PlayOpenAnim, so an OnOpen hook cannot
    // count on this opening's mask being there.
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Registrations go before the closing animation starts, so a window on its way out no longer
    // reacts to clicks or events.
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        OnClose();
    }
}

void BaseWindow::ClearMsg() {
    msgHandles.UnregisterAll();
}

void BaseWindow::OnDestroy() {
    // The tween callbacks hold a plain `this`, so they must be stopped before the object goes. A
    // closed window needs no more than that, as DoClose has already run ClearMsg.
    StopTweens();
    if (!hasOpen) return;
    hasOpen = false;
    ClearMsg();
}

void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask.reset();
    }
    gameObject().SetActive(false);
}

void BaseWindow::ResetWindow() {
    const WindowInfo& info = windowInfo();
    transform().SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos
                                                                             : glm::vec3(0.0f));
    transform().SetLocalScale(glm::vec3(1.0f));
    Group().SetAlpha(1.0f);
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask) return;
    // A window reopened during its closing animation still has its earlier mask, because the
    // stopped tween never reached OnClose. It is given back before another is taken.
    if (mask) {
        mask->ClearData();
        mask.reset();
    }
    mask = WindowMgr::Instance().GetMaskView(transform());
}

void BaseWindow::StopTweens() {
    tweener.Kill();
    tweener.Reset();
    fadeTweener_.Kill();
    fadeTweener_.Reset();
}

void BaseWindow::PlayOpenAnim() {
    PlayAnim(true);
}

void BaseWindow::PlayCloseAnim() {
    PlayAnim(false);
}

void BaseWindow::PlayAnim(bool opening) {
    StopTweens();
    const OpenAnimType type = opening ? windowInfo().openAnimType : windowInfo().closeAnimType;
    tweener = Animate(type, opening);
    // A started tween calls Finish itself when it completes; calling it here as well would run the
    // hook twice.
    if (tweener) return;
    Finish(opening);
    if (type == OpenAnimType::Custom) LogTool::ErrLog(*this, "未实现", WindowName());
}

// Starts the animation of `type` and returns its stored tween; an empty handle for None and
// Custom (the caller then runs the hook at once).
eng::TweenHandle BaseWindow::Animate(OpenAnimType type, bool opening) {
    const WindowInfo& info = windowInfo();
    const float time = info.animTime;
    eng::Transform& t = transform();
    eng::TweenHandle stored;
    switch (type) {
        case OpenAnimType::None:
        case OpenAnimType::Custom:
            return {};
        case OpenAnimType::Position:
            // The window rests at openPos while open and at defaultPos before and after. Closing
            // also sets its start, so a close halfway through the opening first jumps to openPos.
            t.SetLocalPosition(opening ? info.defaultPos : info.openPos);
            stored = eng::Tweens::LocalMove(t, opening ? info.openPos : info.defaultPos, time);
            break;
        case OpenAnimType::Scale:
            // ResetWindow has just set the scale to 1, so opening needs its own start at 0.
            // Closing sets none: interrupted at 0.4, the window shrinks from 0.4 to 0.
            if (opening) t.SetLocalScale(glm::vec3(0.0f));
            stored = eng::Tweens::Scale(t, opening ? 1.0f : 0.0f, time);
            break;
        case OpenAnimType::Alpha:
            if (opening) Group().SetAlpha(0.0f);
            stored = eng::Tweens::Fade(Group(), opening ? 1.0f : 0.0f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            if (opening) {
                Group().SetAlpha(0.0f);
                t.SetLocalScale(glm::vec3(0.0f));
            }
            stored = eng::Tweens::Scale(t, opening ? 1.0f : 0.0f, time);
            // Kept so that a reopening stops it too: a fade left running would hide the window.
            fadeTweener_ = eng::Tweens::Fade(Group(), opening ? 1.0f : 0.0f, time);
            // The fade gets no OnComplete. The scale tween has the same duration and alone reports
            // the end, so Finish runs once.
            fadeTweener_.SetUnscaled();
            break;
    }
    stored.SetUnscaled().OnComplete([this, opening] { Finish(opening); });
    return stored;
}

void BaseWindow::Finish(bool opening) {
    // Emptied before the hook, because OnOpen or OnClose may open or close the window again;
    // resetting afterwards would lose the handle of the tween started there.
    tweener.Reset();
    if (opening) {
        OnOpen();
    } else {
        OnClose();
    }
}
