// The heads-up display of a running level: level number, clock, combo with its draining bar, the
// freeze overlay, the four prop buttons with their stocks, the skin button, the dead-end tip, and
// the flying effects the level scene asks for. Template "ui/Win_MainWindow". Reads LevelInfoData
// and LevelDesignData; changes stocks directly and sends the prop commands. Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/input/EventTrigger.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tables/PropState.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/MainWindowSceneHooks.h"

class LevelInfoData;
class LevelDesignData;

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    MainWindow();
    ~MainWindow() override;

    // "mm:ss" of whole seconds; the minutes ignore whole hours (3,725 s -> "02:05").
    static std::string FormatClock(int seconds);
    // The divisor of the combo bar: the full length in seconds of the current combo window.
    static float ComboWindow(int comboCount);

    // Shows or hides the dead-end tip; the level pauses while it shows.
    void ShowRefreshTip(bool value);
    // Combo text pop-up at a screen point; skipped when the point misses the window's plane.
    void ShowEffect(const glm::vec3& screenPoint);
    // The wand flies from changeStartPos to an item being changed (world position).
    void ShowChangeEffect(const glm::vec3& position);
    // The add-time flight to the clock, then the clock counts up to LeftSecTime (level paused).
    void ShowAddTimeEffect();
    // The double-star flight to TopWindow's marker.
    void ShowDoubleStarEffect();
    // A prop icon flies from a drawer (world point) to its button.
    void ShowPropFlyEffect(const glm::vec3& pos, PropState propState);
    // Plays parRefresh (after a sort-all).
    void PlayRefreshEffect();
    // Writes the clock label (the star rain counts it down).
    void SetTimeText(const std::string& text);

    void RefreshLevel();
    void RefreshTime();
    void RefreshComboInfo();
    void RefreshComboTime();
    void RefreshFreezingEffect();
    void RefreshProp(PropState prop);
    // A click on a prop button: acts (and spends) only while the level is played and, but for
    // freeze, not busy; sort-all also from the dead-end tip. Any other press does nothing.
    void OnPropClick(PropState prop);
    bool CanUseProp(PropState prop) const;
    // Whether a HUD button may open a window over the level now (played, no tip shown).
    bool CanOpenFromHud() const;
    // The tip's close button: hides the tip, then opens FailWindow.
    void ReSet();

    // Controls (bound in InitCtrl).
    WindowCtrl<eng::EventTrigger> etr;
    WindowCtrl<eng::Text> lb_level, lb_time, lb_commob;
    WindowCtrl<eng::Animator> aniTime;
    WindowCtrl<eng::RectTransform> nd_Time, transRedTime;
    WindowCtrl<eng::Image> commonProgress;
    WindowCtrl<eng::GameObject> StarEffect, FreezingEffect;
    WindowCtrl<eng::Animator> aniFreezing;
    WindowCtrl<eng::Button> btnClear, btnChange, btnIce, btnRefresh;
    WindowCtrl<eng::Text> txtClear, txtChange, txtIce, txtRefresh;
    WindowCtrl<eng::RectTransform> transClearShow, transChangeShow, transIceShow, transRefreshShow;
    WindowCtrl<eng::Canvas> canvas;  // the sort-all button's own, raised over the dead-end tip
    WindowCtrl<eng::RectTransform> transTipBg;
    WindowCtrl<eng::Button> btnResetClose;
    WindowCtrl<eng::GameObject> TimeEffect;
    WindowCtrl<eng::Button> btnSkin;
    // The gear: opens the settings and pause window.
    WindowCtrl<eng::Button> btnSettings;
    WindowCtrl<eng::ParticleSystem> parRefresh;

    std::unique_ptr<ITouchPanelRelay> etrSend;
    LevelInfoData* levelInfo = nullptr;
    LevelDesignData* levelDesignData = nullptr;
    std::chrono::seconds nowTick{0};
    glm::vec3 changeStartPos{-0.37f, 6.78f, -10.04f};

    bool IsTipShown() const;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update(float dt) override;

private:
    struct PropControls {
        WindowCtrl<eng::Button>* button;
        WindowCtrl<eng::Text>* count;
        WindowCtrl<eng::RectTransform>* addBadge;
    };
    PropControls ControlsOf(PropState prop);
    eng::Routine CoCountUpClock();
    eng::Routine CoComboPulse();
    // The local point in this window's rectangle plane of a screen point, through the UI camera.
    bool ScreenToLocal(const glm::vec3& screenPoint, glm::vec2& local) const;

    eng::UIEvent<>::ListenerId propListeners_[4] = {};
    eng::UIEvent<>::ListenerId skinListener_ = 0, resetListener_ = 0, settingsListener_ = 0;
    bool buttonsBound_ = false;
    eng::RoutineOwner routines_;
    eng::RoutineHandle comboPulse_;
};
