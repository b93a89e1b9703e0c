// Playable drawer view: lock, rewards, key flight and the drop hit test.
#include "game/scene/BoxCtrlView.h"

#include <string>

#include "engine/core/Routine.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/EventRecords.h"
#include "game/core/TouchEvent.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/LevelSceneHooks.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"
#include "game/util/SoundMgr.h"

namespace {

// Runs one drawer from lock to reward. The constructor looks the parts up once, LoadData binds
// them to a level's BoxInfo, and ClearData takes the handlers off again. A change of the unlock
// count starts a routine that flies a key, then redraws the chains and, at 0, opens the drawer.
// Rewards appear through a close and reopen and are hidden when a later close ends. Presses on the
// four targets here are only reported to the container; the shared BoxInfo decides whether the
// drawer may move.
constexpr std::array<std::string_view, 4> kPressTargets = {
    "Drawer/drawer/Lock", "Drawer/drawer/Coins", "Drawer/drawer/Stars", "Drawer/drawer/PropUI"};

// Without a main camera a fixed point stands in, so GetItemIndex still has an origin for its view
// direction.
glm::vec3 CameraPosition() {
    eng::Camera* c = eng::Camera::Main();
    return c ? c->Position() : glm::vec3(0.0f, 10.0f, -10.0f);
}

glm::vec3 CameraForward() {
    eng::Camera* c = eng::Camera::Main();
    return c ? c->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

BoxCtrlView::BoxCtrlView(eng::GameObject& root) : BaseBoxCtrlView(root) {
    transF_ = transDrawer;
    ItemSetList = ChildrenNamed(transDrawer.Get(), "Pos");
    SetActive(transLock, true);
    const std::array<std::string_view, 3> shows = {"Drawer/Lock/chain1", "Drawer/Lock/chain2",
                                                   "Drawer/Lock/lock1"};
    const std::array<std::string_view, 3> fx = {
        "Drawer/Lock/FX_chainBroken1", "Drawer/Lock/FX_chainBroken2", "Drawer/Lock/FX_Unlock"};
    // The two path lists run in parallel: index 0 is chain1 with its break effect, 2 is the lock
    // with the unlock effect. ShowLeftUnlock relies on this order.
    for (std::size_t i = 0; i < 3; ++i) {
        UnlockShowList[i] = FindPart(shows[i]);
        if (eng::GameObject* o = FindPart(fx[i]))
            UnlockParticleList[i] = o->GetComponentInChildren<eng::ParticleSystem>(true);
    }
    if (eng::Transform* lock = transLock.Get())
        aniLock = lock->gameObject().GetComponent<eng::Animator>();
    if (eng::GameObject* o = FindPart("Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas/bg/Text"))
        lb_leftCount = o->GetComponent<eng::Text>();
    auto part = [this](std::string_view path) {
        eng::GameObject* o = FindPart(path);
        return o ? eng::WeakRef<eng::Transform>(o->transform()) : eng::WeakRef<eng::Transform>();
    };
    transSpecalLock = part("Drawer/drawer/Lock");
    transCoin = part("Drawer/drawer/Coins");
    transStar = part("Drawer/drawer/Stars");
    transProp = part("Drawer/drawer/PropUI");
    if (eng::GameObject* o = FindPart("Drawer/drawer/PropUI/prop/Canvas/icon"))
        imgProp = o->GetComponent<eng::Image>();
    particleSystemProxy = ParticleSystemProxy(FindPart("Drawer/drawer/FX_Tip"));
    transCoins = ChildrenNamed(transCoin.Get(), "Coin");
    transStars = ChildrenNamed(transStar.Get(), "Star");
    for (std::size_t i = 0; i < kPressTargets.size(); ++i) {
        eng::GameObject* o = FindPart(kPressTargets[i]);
        if (!o) continue;
        // Components already on the object are reused, so a target never gets a second trigger or
        // proxy from here.
        auto* trigger = o->GetComponent<eng::EventTrigger>();
        if (!trigger) trigger = &o->AddComponent<eng::EventTrigger>();
        auto* proxy = o->GetComponent<BoxLockProxy>();
        if (!proxy) proxy = &o->AddComponent<BoxLockProxy>();
        pressTargets_[i].trigger = trigger;
        pressTargets_[i].proxy = proxy;
    }
    SetActive(transCoin, false);
    SetActive(transStar, false);
    SetActive(transProp, false);
    boxState = BoxState::Normal;
}

BoxCtrlView::~BoxCtrlView() {
    for (PressTarget& p : pressTargets_)
        if (eng::EventTrigger* t = p.trigger.Get(); t && p.bound)
            t->RemoveListener(eng::EventTriggerType::PointerDown, p.listener);
}

// `info` must not be null, since its count is read without a check. Loading again without
// ClearData is allowed: old count handlers are dropped before the new one is added, and `bound`
// prevents a second press listener.
void BoxCtrlView::LoadData(std::shared_ptr<BoxInfo> info) {
    boxInfo_ = std::move(info);
    Show();
    SetActive(transDrawer, true);
    SetActive(transDrawerOne, false);
    unlockHandles_.UnregisterAll();
    // A change is not drawn at once; the routine delays it by the key's flight. It gets the count
    // by value, so a later change does not alter what this one shows.
    unlockHandles_.Add(boxInfo_->LeftUnlockCount.Register([this](const int& count) {
        CoDelegator::Start(CoShowLeftUnlock(count), "CoShowLeftUnlock", routines_.Lifetime());
    }));
    const int count = boxInfo_->LeftUnlockCount.Value();
    if (eng::Text* t = lb_leftCount.Get()) t->SetText(std::to_string(count));
    RefreshLockTarget();
    for (PressTarget& p : pressTargets_) {
        if (eng::EventTrigger* t = p.trigger.Get(); t && !p.bound) {
            // The listener captures nothing of the view. The pointer data arrives by reference, so
            // the event carries its own copy.
            p.listener =
                t->AddListener(eng::EventTriggerType::PointerDown, [](eng::PointerEventData& data) {
                    App::Instance().SendEvent(TouchEvent{
                        TouchState::EtrDown, std::make_shared<const eng::PointerEventData>(data)});
                });
            p.bound = true;
        }
        // Set on each load, even where the listener is already bound, because the model differs
        // from level to level.
        if (BoxLockProxy* proxy = p.proxy.Get()) proxy->boxInfo = boxInfo_;
    }
    // A drawer that starts unlocked only hides its lock parts. ShowLeftUnlock(0) would also play
    // the break effects and open the drawer.
    if (count <= 0) {
        for (const auto& o : UnlockShowList) SetActive(o, false);
    } else {
        ShowLeftUnlock(count);
    }
    SetActive(transWall, false);
}

void BoxCtrlView::ClearData() {
    Hide();
    unlockHandles_.UnregisterAll();
    for (PressTarget& p : pressTargets_) {
        if (eng::EventTrigger* t = p.trigger.Get(); t && p.bound)
            t->RemoveListener(eng::EventTriggerType::PointerDown, p.listener);
        // Clearing the mark lets the next LoadData add the listener again.
        p.bound = false;
    }
}

// The special lock is a press target only while the drawer is closed, so this must run after each
// change of isOpen.
void BoxCtrlView::RefreshLockTarget() {
    SetActive(transSpecalLock, !isOpen);
}

bool BoxCtrlView::IsLockTargetShown() const {
    eng::Transform* t = transSpecalLock.Get();
    return t && t->gameObject().IsActiveSelf();
}

void BoxCtrlView::OpenBox(bool value) {
    // The lock blocks closing as well as opening, so the model must already count as unlocked when
    // ShowLeftUnlock(0) asks to open.
    if (boxInfo_ && boxInfo_->IsLocked()) return;
    if (isOpen == value) return;
    isOpen = value;
    // The running slide goes first, so two tweens never pull the drawer in different directions
    // and an interrupted close does not hide the reward.
    slideTween_.Kill();
    if (eng::Transform* d = transDrawer.Get()) {
        auto seq = Slide(*d, value);
        if (!value)
            seq.AppendCallback([this] {
                // One flag alone does not keep the reward: with isShowProp true and isShowSpecial
                // false it is still hidden.
                if (!(boxInfo_ && boxInfo_->isShowProp && boxInfo_->isShowSpecial)) HideSpecial();
            });
        slideTween_ = seq;
    }
    RefreshLockTarget();
}

void BoxCtrlView::CloseOpenBox(float waitTime) {
    RunCloseOpen(transDrawer, waitTime, [this] {
        if (!(boxInfo_ && boxInfo_->isShowProp && boxInfo_->isShowSpecial)) HideSpecial();
    });
    RefreshLockTarget();
}

void BoxCtrlView::CloseOpenBox(float waitTime, bool showSpecial) {
    if (isShowSpecial == showSpecial) return;
    isShowSpecial = showSpecial;
    RunCloseOpen(
        transDrawer, waitTime,
        [this, showSpecial] {
            if (!showSpecial || !boxInfo_) return;
            // The prop is tested first, so with both flags set the prop is shown and the currency
            // is not.
            if (boxInfo_->isShowProp) {
                ShowSpecial(boxInfo_->propState());
            } else if (boxInfo_->isShowSpecial) {
                // Remembered in the member because CoShowSpecialRemove later picks the stars or
                // the coins by it.
                currencyType = GetModel<LevelDesignData>().specialCurrency;
                ShowSpecial(currencyType);
            }
        },
        {},
        [showSpecial] {
            if (showSpecial) LevelSceneHooks::Instance().SpecialShown();
        });
    RefreshLockTarget();
}

int BoxCtrlView::GetItemIndex(const glm::vec3& pos) const {
    const glm::vec3 camera = CameraPosition();
    for (std::size_t i = 0; i < ItemSetList.size(); ++i) {
        eng::Transform* anchor = ItemSetList[i].Get();
        if (!anchor) continue;
        const auto* collider = anchor->gameObject().GetComponent<eng::BoxCollider>();
        if (!collider) continue;
        const glm::vec3 a = anchor->Position();
        const glm::vec3 toAnchor = a - camera;
        // A camera exactly on the anchor gives no direction, and normalizing a zero vector would
        // divide by zero.
        if (glm::length(toAnchor) <= 0.0f) continue;
        // Shifts the item along the camera-to-anchor direction by a distance equal to its height
        // above the anchor. With the camera at (0, 10, -10), an anchor at the origin and an item
        // at (0, 2, -2), the shift is 2 units along (0, -0.71, 0.71), giving about (0, 0.59,
        // -0.59). An item below the anchor moves back towards the camera. The first anchor whose
        // bounds contain the result wins.
        const glm::vec3 q = pos + glm::normalize(toAnchor) * (pos.y - a.y);
        if (collider->BoundsContain(q)) return static_cast<int>(i);
    }
    return -1;
}

// A type other than Star or Gold hides both groups.
void BoxCtrlView::ShowSpecial(CurrencyType type) {
    SetActive(transStar, type == CurrencyType::Star);
    SetActive(transCoin, type == CurrencyType::Gold);
    particleSystemProxy.Play();
}

void BoxCtrlView::ShowSpecial(PropState state) {
    if (eng::Image* img = imgProp.Get())
        img->SetSprite(LocalAssetMgr::Instance().Load_UISprite("UI", PropIconSprite(state)));
    SetActive(transProp, true);
}

void BoxCtrlView::HideSpecial() {
    if (boxInfo_) {
        boxInfo_->isShowSpecial = false;
        boxInfo_->isShowProp = false;
    }
    isShowSpecial = false;
    SetActive(transCoin, false);
    SetActive(transProp, false);
    // CoShowSpecialRemove switches single pieces off, so they are switched on again under the
    // hidden parent; otherwise the next reward would appear with pieces missing.
    for (const auto& c : transCoins) SetActive(c, true);
    SetActive(transStar, false);
    for (const auto& s : transStars) SetActive(s, true);
    particleSystemProxy.Stop();
    LevelSceneHooks::Instance().SpecialHidden();
}

eng::Routine BoxCtrlView::CoShowSpecialRemove(float maxTime) {
    // The list is chosen once, before the first wait, so a later change of currencyType does not
    // switch lists midway.
    const auto& pieces = currencyType == CurrencyType::Star ? transStars : transCoins;
    if (pieces.empty()) co_return;
    // Five pieces over 1 second go at indices 4, 3, 2, 1, 0, each followed by a 0.2 second wait.
    // The empty case has already returned, so there is no division by zero.
    const double step = maxTime / static_cast<double>(pieces.size());
    for (std::size_t i = pieces.size(); i-- > 0;) {
        SetActive(pieces[i], false);
        co_await eng::WaitSeconds(step);
    }
}

void BoxCtrlView::ShowLeftUnlock(int count) {
    if (eng::Text* t = lb_leftCount.Get()) t->SetText(std::to_string(count));
    auto play = [this](std::size_t i) {
        if (eng::ParticleSystem* ps = UnlockParticleList[i].Get()) ps->Play();
    };
    // Each count shows its own stage: 4 and 3 the whole lock, 2 the first break effect with
    // everything still visible, 1 the lock without chain1, 0 nothing but the last two effects and
    // the opening. Other counts change only the text.
    switch (count) {
        case 0:
            for (const auto& o : UnlockShowList) SetActive(o, false);
            play(1);
            play(2);
            OpenBox(true);
            break;
        case 1:
            SetActive(UnlockShowList[0], false);
            SetActive(UnlockShowList[1], true);
            SetActive(UnlockShowList[2], true);
            play(0);
            break;
        case 2:
            for (const auto& o : UnlockShowList) SetActive(o, true);
            if (eng::Animator* a = aniLock.Get()) a->SetTrigger("Use");
            play(0);
            break;
        case 3:
        case 4:
            for (const auto& o : UnlockShowList) SetActive(o, true);
            break;
        default:
            break;
    }
    // At 0 the lock has just been hidden, so the pulse is skipped.
    if (eng::GameObject* lock1 = UnlockShowList[2].Get(); lock1 && lock1->IsActiveSelf())
        itemScale(lock1->transform());
}

void BoxCtrlView::itemScale(eng::Transform& t) {
    // A pulse cut short may leave any scale; the new sequence starts from there and its last third
    // returns to 1. Each third takes about 0.12 seconds.
    lockScale_.Kill();
    lockScale_ = eng::Tweens::CreateSequence()
                     .Append(eng::Tweens::Scale(t, glm::vec3(1.2f, 1.2f, 1.0f), scaleTime / 3))
                     .Append(eng::Tweens::Scale(t, glm::vec3(0.8f, 0.8f, 1.0f), scaleTime / 3))
                     .Append(eng::Tweens::Scale(t, glm::vec3(1.0f), scaleTime / 3));
}

eng::Routine BoxCtrlView::CoShowLeftUnlock(int count) {
    co_await eng::WaitSeconds(0.25);
    // The key starts at 0.25 seconds and the redraw follows at 1.25, as it lands. Counts above 3
    // wait just as long without a key. The wait goes by time, so a missing key object does not
    // stop the unlock.
    if (count >= 0 && count <= 3) ShowFlyFx(flyTime);
    co_await eng::WaitSeconds(flyTime);
    ShowLeftUnlock(count);
    if (count == 0) SoundMgr::Instance().PlaySound("unlock");
}

void BoxCtrlView::ShowFlyFx(float time) {
    if (!boxInfo_) return;
    eng::GameObject* key = ObjectPool::Instance().Get("Fx", "Key", false);
    if (!key) return;
    const glm::vec3 start = boxInfo_->UnlockStartPos;
    // Without the unlock effect the key returns to its starting point.
    glm::vec3 end = start;
    if (eng::ParticleSystem* fx = UnlockParticleList[2].Get()) end = fx->transform().Position();
    const glm::vec3 f = CameraForward();
    key->transform().SetPosition(start);
    eng::WeakRef<eng::GameObject> keyRef(key);
    // The two middle points lie one forward vector nearer the camera, so the key swings out in
    // front of the cabinet.
    eng::Tweens::Path(key->transform(), {start, start - f, end - f, end}, time, 10)
        .SetEase(eng::Ease::Linear)
        .OnComplete([keyRef] {
            // The key may be gone before the flight ends, hence the weak reference. The view is
            // not captured, so the key returns to the pool even if the drawer is destroyed first.
            if (eng::GameObject* k = keyRef.Get()) ObjectPool::Instance().Recycle(k, true);
        });
}

glm::vec3 BoxCtrlView::DrawerPosition() const {
    eng::Transform* d = transDrawer.Get();
    return d ? d->Position() : initPos;
}

glm::vec3 BoxCtrlView::PropPosition() const {
    eng::Transform* p = transProp.Get();
    return p ? p->Position() : DrawerPosition();
}
