// The main in-level window. Sections: [format] [controls] [open and close] [clock and combo]
// [props] [dead-end tip] [effects]. Effect tweens run on scaled time, are not stored, and outlive
// a closing of the window.
#include "game/ui/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ads/ADMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefEnum.h"
#include "game/tables/RefLevelConfig.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/SkinWindow.h"
#include "game/ui/TopWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ActionTool.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"
#include "game/util/SoundMgr.h"
#include "game/util/Util.h"

namespace {

// Runs the in-level display: it mirrors the level model and the prop stocks on screen, turns prop
// clicks into level commands and plays effects on request. OnPreOpen fetches both models, which
// InitMsg then uses without a check. The listeners registered there call the Refresh methods,
// while Update redraws the combo bar. The level's State is shared ground: the dead-end tip and the
// added-time effect set it to Pause and later back to Play, and the prop and skin buttons read it
// before they act.
constexpr int kClockWarnSeconds = 30;
constexpr int kRedWarnSeconds = 10;
constexpr int kFreezeHoldSeconds = 9;

}  // namespace

// [format] --------------------------------------------------------------------------------------

std::string MainWindow::FormatClock(int seconds) {
    // A negative count is shown as 00:00.
    const int s = std::max(0, seconds);
    char text[16];
    // Minutes wrap at 60 and hours are not shown: 125 gives 02:05, and so does 3725.
    std::snprintf(text, sizeof text, "%02d:%02d", (s / 60) % 60, s % 60);
    return text;
}

float MainWindow::ComboWindow(int comboCount) {
    return LevelInfoData::GetComboAllTime(comboCount);
}

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

// [controls] ------------------------------------------------------------------------------------

void MainWindow::InitCtrl() {
    etr = GetControl<eng::EventTrigger>("imgCtrl");
    // etrSend is assigned only when both the panel and the scene's hook exist, which is why
    // InitMsg and ClearMsg test it before use.
    if (eng::EventTrigger* panel = etr.Get()) {
        if (auto& make = MainWindowSceneHooks::Instance().makeTouchRelay)
            etrSend = make(panel->gameObject());
    }
    lb_level = GetControl<eng::Text>("Top/lvTxt");
    lb_time = GetControl<eng::Text>("Top/clock/timeTxt");
    aniTime = GetControl<eng::Animator>("Top/clock");
    nd_Time = GetControl<eng::RectTransform>("Top/clock");
    transRedTime = GetControl<eng::RectTransform>("red");
    lb_commob = GetControl<eng::Text>("Bottom/fillbg/Text");
    commonProgress = GetControl<eng::Image>("Bottom/fillbg/fill");
    StarEffect = GetControl<eng::GameObject>("starX2");
    FreezingEffect = GetControl<eng::GameObject>("ice");
    aniFreezing = GetControl<eng::Animator>("ice");
    btnClear = GetControl<eng::Button>("Bottom/btnClear");
    btnChange = GetControl<eng::Button>("Bottom/btnChange");
    btnIce = GetControl<eng::Button>("Bottom/btnIce");
    btnRefresh = GetControl<eng::Button>("Bottom/btnRefresh");
    // The canvas sits on the sort-all button itself, so ShowRefreshTip can raise that one button
    // above the tip's mask.
    canvas = GetControl<eng::Canvas>("Bottom/btnRefresh");
    txtClear = GetControl<eng::Text>("Bottom/btnClear/num/Text");
    txtChange = GetControl<eng::Text>("Bottom/btnChange/num/Text");
    txtIce = GetControl<eng::Text>("Bottom/btnIce/num/Text");
    txtRefresh = GetControl<eng::Text>("Bottom/btnRefresh/num/Text");
    transClearShow = GetControl<eng::RectTransform>("Bottom/btnClear/add");
    transChangeShow = GetControl<eng::RectTransform>("Bottom/btnChange/add");
    transIceShow = GetControl<eng::RectTransform>("Bottom/btnIce/add");
    transRefreshShow = GetControl<eng::RectTransform>("Bottom/btnRefresh/add");
    transTipBg = GetControl<eng::RectTransform>("WindowMask");
    btnResetClose = GetControl<eng::Button>("WindowMask/Tipbg/btnClose");
    TimeEffect = GetControl<eng::GameObject>("miaobiao");
    btnSkin = GetControl<eng::Button>("btnSkin");
    btnSettings = GetControl<eng::Button>("btnSettings");
    parRefresh = GetControl<eng::ParticleSystem>("FX_Refresh");
}

// The result points at this window's own members, so it must not outlive the window. A value
// outside the four cases gets the Clear controls, just as StockOf gives the Clear stock, so the
// two stay paired.
MainWindow::PropControls MainWindow::ControlsOf(PropState prop) {
    switch (prop) {
        case PropState::Clear:
            return {&btnClear, &txtClear, &transClearShow};
        case PropState::Change:
            return {&btnChange, &txtChange, &transChangeShow};
        case PropState::Freezing:
            return {&btnIce, &txtIce, &transIceShow};
        case PropState::SortAll:
            return {&btnRefresh, &txtRefresh, &transRefreshShow};
    }
    return {&btnClear, &txtClear, &transClearShow};
}

namespace {

// Returns the model's own observable, not a copy of the number: a SetValue on it reaches the
// listeners that InitMsg registered.
ObservableValue<int>& StockOf(LevelDesignData& d, PropState prop) {
    switch (prop) {
        case PropState::Clear:
            return d.ClearCount;
        case PropState::Change:
            return d.ChangeCount;
        case PropState::Freezing:
            return d.FreezingCount;
        case PropState::SortAll:
            return d.SortAllCount;
    }
    return d.ClearCount;
}

// The position of a prop here is also its index in propListeners_, so InitMsg and ClearMsg must
// walk the array in the same order. Both loops count to 4. Another prop needs an entry here, a
// case in ControlsOf, StockOf and OnPropClick, and a new limit in those loops.
constexpr PropState kProps[] = {PropState::Clear, PropState::Change, PropState::Freezing,
                                PropState::SortAll};

}  // namespace

// [open and close] ------------------------------------------------------------------------------

void MainWindow::OnPreOpen() {
    levelInfo = &GetModel<LevelInfoData>();
    levelDesignData = &GetModel<LevelDesignData>();
    // Comes after both models are fetched, because RefreshLevel returns at once without
    // levelDesignData.
    RefreshLevel();
}

// Redraws the display from the models, at opening and again on each ShowLevelInfo event. It also
// hides the two effect objects, so that one still showing from the level before does not stay on
// screen.
void MainWindow::RefreshLevel() {
    if (!levelDesignData) return;
    lb_level.Do([&](eng::Text& t) {
        Util::SetTextFormat(&t, "lv.{0}", {std::to_string(levelDesignData->CurrentLevel.Value())});
    });
    RefreshComboInfo();
    RefreshTime();
    RefreshFreezingEffect();
    for (PropState prop : kProps) RefreshProp(prop);
    TimeEffect.SetShown(false);
    StarEffect.SetShown(false);
}

void MainWindow::InitMsg() {
    if (etrSend) etrSend->InitMsg();
    msgHandles.Add(levelInfo->LeftSecTime.Register([this](int) { RefreshTime(); }));
    msgHandles.Add(levelInfo->FreeTime.Register([this](int) { RefreshFreezingEffect(); }));
    msgHandles.Add(levelInfo->ComboCount.Register([this](int) { RefreshComboInfo(); }));
    msgHandles.Add(RegisterEvent<ShowLevelInfo>([this](const ShowLevelInfo&) { RefreshLevel(); }));
    for (PropState prop : kProps)
        msgHandles.Add(
            StockOf(*levelDesignData, prop).Register([this, prop](int) { RefreshProp(prop); }));
    // The button listeners are removed by id instead of through msgHandles. The flag keeps a
    // second call without a ClearMsg between from adding them twice: one click would then run
    // OnPropClick twice, and the first ids, needed for removal, would be overwritten.
    if (!buttonsBound_) {
        for (std::size_t i = 0; i < 4; ++i) {
            const PropState prop = kProps[i];
            ControlsOf(prop).button->Do([&](eng::Button& b) {
                // The prop is copied into the listener, because the loop variable is gone by the
                // time a click arrives.
                propListeners_[i] = b.onClick.AddListener([this, prop] { OnPropClick(prop); });
            });
        }
        btnSkin.Do([&](eng::Button& b) {
            // A window opened now would set the level back to Play when it closes.
            skinListener_ = b.onClick.AddListener([this] {
                if (CanOpenFromHud()) WindowMgr::Instance().OpenWindow<SkinWindow>();
            });
        });
        btnSettings.Do([&](eng::Button& b) {
            settingsListener_ =
                b.onClick.AddListener([] { WindowMgr::Instance().OpenWindow("SettingsWindow"); });
        });
        btnResetClose.Do(
            [&](eng::Button& b) { resetListener_ = b.onClick.AddListener([this] { ReSet(); }); });
        buttonsBound_ = true;
    }
}

void MainWindow::ClearMsg() {
    if (etrSend) etrSend->ClearMsg();
    BaseWindow::ClearMsg();
    // Undoes the binding of InitMsg by the stored ids and lowers the flag, so that the next
    // InitMsg binds the buttons again.
    if (buttonsBound_) {
        for (std::size_t i = 0; i < 4; ++i)
            ControlsOf(kProps[i]).button->Do(
                [&](eng::Button& b) { b.onClick.RemoveListener(propListeners_[i]); });
        btnSkin.Do([&](eng::Button& b) { b.onClick.RemoveListener(skinListener_); });
        btnSettings.Do([&](eng::Button& b) { b.onClick.RemoveListener(settingsListener_); });
        btnResetClose.Do([&](eng::Button& b) { b.onClick.RemoveListener(resetListener_); });
        buttonsBound_ = false;
    }
}

void MainWindow::Update(float /*dt*/) {
    // The bar is redrawn here because InitMsg listens to ComboCount but not to ComboLeftTime.
    // RefreshComboTime uses levelInfo without a check, so the test has to stay.
    if (hasOpen && levelInfo) RefreshComboTime();
}

// [clock and combo] -----------------------------------------------------------------------------

void MainWindow::RefreshTime() {
    if (!levelInfo) return;
    const int s = std::max(0, levelInfo->LeftSecTime.Value());
    // Zero is below both warning limits but turns both warnings off. Otherwise 31 shows neither,
    // 30 runs the clock animation, and 10 shows the red object as well.
    if (s == 0) {
        aniTime.Do([](eng::Animator& a) { a.SetEnabled(false); });
        transRedTime.SetShown(false);
    } else {
        aniTime.Do([s](eng::Animator& a) { a.SetEnabled(s <= kClockWarnSeconds); });
        transRedTime.SetShown(s <= kRedWarnSeconds);
    }
    // Kept as the starting value for CoCountUpClock.
    nowTick = std::chrono::seconds(s);
    SetTimeText(FormatClock(s));
}

void MainWindow::SetTimeText(const std::string& text) {
    lb_time.Do([&](eng::Text& t) { t.SetText(text); });
}

void MainWindow::RefreshComboInfo() {
    if (!levelInfo) return;
    const int combo = levelInfo->ComboCount.Value();
    if (combo <= 0) {
        lb_commob.Do([](eng::Text& t) { Util::SetText(&t, ""); });
        return;
    }
    lb_commob.Do([combo](eng::Text& t) {
        Util::SetTextFormat(&t, "Combo \u00d7{0}", {std::to_string(combo)});
    });
    // Ends a pulse that is still running, so that two routines do not scale the same text when
    // combos follow each other quickly.
    if (comboPulse_) CoDelegator::Stop(comboPulse_);
    comboPulse_ = CoDelegator::Start(CoComboPulse(), "ComboPulse", routines_.Lifetime());
}

eng::Routine MainWindow::CoComboPulse() {
    eng::Text* text = lb_commob.Get();
    if (!text) co_return;
    co_await ActionTool::ShowScaleOnesAction(&text->transform(), 0.5f, 1.4f);
}

void MainWindow::RefreshComboTime() {
    const int combo = levelInfo->ComboCount.Value();
    // The time left is divided by a length that shrinks by 0.75 for each combo: at combo 4 it is
    // 15 - 3 = 12, so 6 left fills half the bar. At combo 19 the formula gives 0.75 and at 20 it
    // gives 0, so the lower limit of 1 takes over and prevents a division by zero. A combo of 0
    // empties the bar without dividing.
    const float fill = combo != 0 ? levelInfo->ComboLeftTime /
                                        std::max(1.0f, 15.0f - 0.75f * static_cast<float>(combo))
                                  : 0.0f;
    commonProgress.Do([fill](eng::Image& i) { i.SetFillAmount(fill); });
}

void MainWindow::RefreshFreezingEffect() {
    if (!levelInfo) return;
    const int f = levelInfo->FreeTime.Value();
    // Rewinds the ice animation only for values above the hold: 10 restarts it, while 9 down to 1
    // leave it running. At 0 the effect is hidden.
    if (f > kFreezeHoldSeconds) aniFreezing.Do([](eng::Animator& a) { a.Rebind(); });
    FreezingEffect.SetShown(f > 0);
}

// [props] ---------------------------------------------------------------------------------------

void MainWindow::RefreshProp(PropState prop) {
    if (!levelDesignData) return;
    const int stock = StockOf(*levelDesignData, prop).Value();
    const PropControls c = ControlsOf(prop);
    // The badge marks an empty stock, for which OnPropClick opens the shop instead of using the
    // prop.
    c.addBadge->SetShown(stock == 0);
    c.count->Do([stock](eng::Text& t) { t.SetText(std::to_string(stock)); });
}

// In Play during ShowMagic, Freezing passes and Clear is refused. In Pause with the tip up,
// SortAll alone gets past the state test, and it still has to wait until MagicState has left
// ShowMagic.
bool MainWindow::CanUseProp(PropState prop) const {
    if (!levelInfo) return false;
    // Sort-all is raised over the dead-end tip, whose pause it ends; every other moment the level
    // is not being played (a level change, the end-of-level show and star rain, a window over
    // it) a prop would act on a board that is going or resume a level that is not running.
    const LevelState state = levelInfo->State.Value();
    const bool fromTip = prop == PropState::SortAll && state == LevelState::Pause && IsTipShown();
    if (state != LevelState::Play && !fromTip) return false;
    // Freeze only touches the clock, so it is allowed while the scene catches up.
    return prop == PropState::Freezing || levelInfo->MagicState != LevelState::ShowMagic;
}

bool MainWindow::CanOpenFromHud() const {
    return levelInfo && levelInfo->State.Value() == LevelState::Play && !IsTipShown();
}

void MainWindow::OnPropClick(PropState prop) {
    if (!levelDesignData || !CanUseProp(prop)) return;
    ObservableValue<int>& stock = StockOf(*levelDesignData, prop);
    // An empty stock leads to the shop before anything is logged or spent.
    if (stock.Value() <= 0) {
        if (BuyPropWindow* shop = BuyPropWindow::Instance()) shop->OpenThis(prop);
        return;
    }
    // Without a config row the event carries Level_0.
    const int rowLevel = levelInfo->Config ? levelInfo->Config->Level : 0;
    ADMgr::Instance().Event("Prop_" + RefEnum<PropState>::Name(prop),
                            {"Level_" + std::to_string(rowLevel)});
    // Setting the stock also redraws its count and badge, through the listener from InitMsg.
    stock.SetValue(stock.Value() - 1);
    // Has to come before the command: hiding the tip takes the level from Pause back to Play, so
    // the sort starts on a level in play. When no tip is up, the state is left alone.
    if (prop == PropState::SortAll) ShowRefreshTip(false);
    switch (prop) {
        case PropState::Clear:
            SendCommand<Command_RemoveItem>();
            break;
        case PropState::Change:
            SendCommand<Command_ChangeItem>();
            break;
        case PropState::Freezing:
            SendCommand<Command_FreezingTime>();
            break;
        case PropState::SortAll:
            SendCommand<Command_SortAllItem>();
            break;
    }
    SoundMgr::Instance().PlaySound("prop");
}

// [dead-end tip] --------------------------------------------------------------------------------

void MainWindow::ShowRefreshTip(bool value) {
    // Hiding resumes only the pause the tip made: a level that ended, failed or changed meanwhile
    // stays as it is.
    if (levelInfo) {
        if (value)
            levelInfo->State.SetValue(LevelState::Pause);
        else if (IsTipShown() && levelInfo->State.Value() == LevelState::Pause)
            levelInfo->State.SetValue(LevelState::Play);
    }
    // While the tip is up the sort-all button is sorted on its own, above the mask, so it can
    // still be clicked.
    canvas.Do([value](eng::Canvas& c) { c.SetOverrideSorting(value); });
    // Must stay last. The hiding branch above asks IsTipShown, which reads the active flag changed
    // here; with the tip hidden first, the level would remain paused.
    transTipBg.SetShown(value);
}

// The tip's active flag is the only record of whether it is up; no second flag has to be kept in
// step. A tip whose path was broken counts as hidden.
bool MainWindow::IsTipShown() const {
    const eng::RectTransform* tip = transTipBg.Get();
    return tip && tip->gameObject().IsActiveSelf();
}

void MainWindow::ReSet() {
    // Drops a click that arrives when the tip has already gone, so the fail window is not opened
    // from it.
    if (!IsTipShown()) return;
    // The tip gives its pause back first; the fail window then makes a pause of its own in OnOpen
    // and ends it in OnClose.
    ShowRefreshTip(false);
    WindowMgr::Instance().OpenWindow("FailWindow");
}

// [effects] -------------------------------------------------------------------------------------

bool MainWindow::ScreenToLocal(const glm::vec3& screenPoint, glm::vec2& local) const {
    const eng::RectTransform* rect = eng::RectTransform::Of(&transform());
    // On this path local is not written. The callers pass it in unset, so they have to stop when
    // the result is false.
    if (!rect) return false;
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const eng::Camera* uiCamera = root ? root->UICamera.Get() : nullptr;
    return rect->ScreenPointToLocalPoint(glm::vec2(screenPoint), uiCamera, local);
}

void MainWindow::ShowEffect(const glm::vec3& screenPoint) {
    glm::vec2 local;
    if (!ScreenToLocal(screenPoint, local)) return;
    eng::GameObject* effect = ObjectPool::Instance().Get("UI", "GoldEffect", &transform(), false);
    if (!effect) return;
    effect->transform().SetLocalPosition(glm::vec3(local, 0.0f));
    if (auto& start = MainWindowSceneHooks::Instance().startFloatingEffect) start(*effect);
}

void MainWindow::ShowChangeEffect(const glm::vec3& position) {
    ObjectPool& pool = ObjectPool::Instance();
    eng::GameObject* wand = pool.Get("Fx", "FX_Magic", false);
    if (!wand) return;
    eng::Transform& t = wand->transform();
    t.SetPosition(changeStartPos);
    eng::WeakRef<eng::GameObject> ref(wand);
    auto sequence = eng::Tweens::CreateSequence();
    // The steps take 0.2 + 0.1 + 0.05 + 0.05 + 0.2 = 0.6 seconds. The last move ends where the
    // wand already is, so it serves as a hold before the wand goes back to the pool.
    sequence.Append(eng::Tweens::LocalMove(t, position, 0.2f));
    sequence.AppendInterval(0.1f);
    sequence.Append(eng::Tweens::Scale(t, 0.8f, 0.05f));
    sequence.Append(eng::Tweens::Scale(t, 1.0f, 0.05f));
    sequence.Append(eng::Tweens::LocalMove(t, position, 0.2f));
    // The weak reference lets the callback skip a wand that was destroyed before the sequence
    // ended.
    sequence.AppendCallback([ref] {
        if (eng::GameObject* o = ref.Get()) ObjectPool::Instance().Recycle(o, true);
    });
    sequence.SetLink(wand);
}

void MainWindow::ShowAddTimeEffect() {
    eng::GameObject* effect = TimeEffect.Get();
    if (!effect) return;
    effect->SetActive(true);
    effect->transform().SetLocalPosition(glm::vec3(0.0f));
    // This pause ends in CoCountUpClock, which done starts. The hook therefore has to call done
    // once its animation is over; without a hook it is called at once. A missing effect object
    // returns above, before anything is paused.
    if (levelInfo) levelInfo->State.SetValue(LevelState::Pause);
    const glm::vec3 target = nd_Time ? nd_Time.Get()->Position() : glm::vec3(0.0f);
    auto done = [this] {
        TimeEffect.SetShown(false);
        CoDelegator::Start(CoCountUpClock(), "CountUpClock", routines_.Lifetime());
    };
    if (auto& show = MainWindowSceneHooks::Instance().showAddTimeEffect)
        show(*effect, target, done);
    else
        done();
}

eng::Routine MainWindow::CoCountUpClock() {
    if (eng::Text* t = lb_time.Get()) t->transform().SetLocalScale(glm::vec3(1.2f));
    // Both ends are read once, at the start. The text then moves between them over one second of
    // frame time: from 20 to 80 it shows 50 halfway. The clamp makes the last step land on the
    // target even when a long frame overshoots the second.
    const int target = levelInfo ? levelInfo->LeftSecTime.Value() : 0;
    const int from = static_cast<int>(nowTick.count());
    float elapsed = 0.0f;
    constexpr float duration = 1.0f;
    while (elapsed < duration) {
        elapsed += eng::Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const int shown = static_cast<int>(
            std::floor(static_cast<float>(from) + (static_cast<float>(target - from)) * t));
        // Writes the text alone; nowTick and the two warnings stay as RefreshTime left them.
        SetTimeText(FormatClock(shown));
        co_await eng::NextFrame();
    }
    if (eng::Text* t = lb_time.Get()) t->transform().SetLocalScale(glm::vec3(1.0f));
    // Ends the pause that ShowAddTimeEffect began.
    if (levelInfo) levelInfo->State.SetValue(LevelState::Play);
}

void MainWindow::ShowDoubleStarEffect() {
    eng::GameObject* star = StarEffect.Get();
    if (!star) return;
    star->SetActive(true);
    eng::Transform& t = star->transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    TopWindow* top = TopWindow::Instance();
    eng::GameObject* marker = top ? top->DoubleStar.Get() : nullptr;
    // Without the top window or its marker the star's own position is the target: it stays in
    // place, and the sequence still runs to the callback that hides it.
    const glm::vec3 target = marker ? marker->transform().Position() : t.Position();
    eng::WeakRef<eng::GameObject> starRef(star), markerRef(marker);
    auto sequence = eng::Tweens::CreateSequence();
    sequence.Append(eng::Tweens::Scale(t, 1.2f, 0.15f));
    sequence.Append(eng::Tweens::Scale(t, 1.0f, 0.15f));
    sequence.AppendInterval(0.05f);
    sequence.Append(eng::Tweens::Move(t, target, 0.5f));
    // After 0.15 + 0.15 + 0.05 + 0.5 = 0.85 seconds the moving star gives way to the marker in the
    // top window. Each is held weakly and checked by itself, so losing one does not stop the other
    // from being switched.
    sequence.AppendCallback([starRef, markerRef] {
        if (eng::GameObject* s = starRef.Get()) s->SetActive(false);
        if (eng::GameObject* m = markerRef.Get()) m->SetActive(true);
    });
    sequence.SetLink(star);
}

void MainWindow::ShowPropFlyEffect(const glm::vec3& pos, PropState propState) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    glm::vec2 local;
    // The point goes from world to screen to this window's local space, and nothing is taken from
    // the pool until that has worked.
    if (!ScreenToLocal(camera->WorldToScreenPoint(pos), local)) return;
    eng::GameObject* fly = ObjectPool::Instance().Get("UI", "PropUI", &transform(), false);
    if (!fly) return;
    glm::vec3 target(0.0f);
    if (eng::GameObject* image = fly->Find("Image"))
        if (auto* img = image->GetComponent<eng::Image>())
            img->SetSprite(LocalAssetMgr::Instance().Load_UISprite("UI", PropIconSprite(propState)));
    // The button's position is read once, in world space to match Move below; the start point is
    // local to the window. If the button's path was broken, the target stays at the world origin.
    ControlsOf(propState).button->Do([&](eng::Button& b) { target = b.transform().Position(); });
    eng::Transform& t = fly->transform();
    t.SetLocalPosition(glm::vec3(local, 0.0f));
    eng::WeakRef<eng::GameObject> ref(fly);
    auto sequence = eng::Tweens::CreateSequence();
    sequence.Append(eng::Tweens::Move(t, target, 1.0f));
    // The icon goes back to the pool when the one-second flight ends, unless it was destroyed on
    // the way.
    sequence.AppendCallback([ref] {
        if (eng::GameObject* o = ref.Get()) ObjectPool::Instance().Recycle(o, true);
    });
    sequence.SetLink(fly);
}

void MainWindow::PlayRefreshEffect() {
    parRefresh.Do([](eng::ParticleSystem& p) { p.Play(); });
}
