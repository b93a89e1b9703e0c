// Drawer views, shared part: template parts, slides, theme, outline and the level-end pulse.
#include "game/scene/BaseBoxCtrlView.h"

#include <cmath>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/LogTool.h"
#include "game/progress/LevelDesignData.h"
#include "game/util/BuiltInCurve.h"
#include "game/util/LocalAssetMgr.h"

// Parts are looked up by path below the root, and a missing one leaves an empty weak reference, so
// each later use tests Get() first. transF_ starts as the root, and initPos stays as the fallback
// position for GetSortID and DisappearPosition once the root is gone. ItemSetList is not filled
// here.
BaseBoxCtrlView::BaseBoxCtrlView(eng::GameObject& root) : root_(root) {
    initPos = root.transform().Position();
    auto part = [this](std::string_view path) -> eng::WeakRef<eng::Transform> {
        eng::GameObject* o = FindPart(path);
        return o ? eng::WeakRef<eng::Transform>(o->transform()) : eng::WeakRef<eng::Transform>();
    };
    transDrawer = part("Drawer/drawer");
    transDrawerOne = part("Drawer/drawer2");
    transOutline = part("Drawer/drawer/outline");
    transLock = part("Drawer/Lock");
    transGuide = part("GuidePos");
    transWall = part("Drawer/wall");
    auto mesh = [this](std::string_view path) -> eng::WeakRef<eng::MeshRenderer> {
        eng::GameObject* o = FindPart(path);
        return o ? eng::WeakRef<eng::MeshRenderer>(o->GetComponent<eng::MeshRenderer>())
                 : eng::WeakRef<eng::MeshRenderer>();
    };
    meshBox = mesh("Drawer");
    meshDrawer = mesh("Drawer/drawer");
    meshDrawerOne = mesh("Drawer/drawer2");
    meshWall = mesh("Drawer/wall");
    drawerChild = ChildrenNamed(transDrawer.Get(), "handle");
    drawerOneChild = ChildrenNamed(transDrawerOne.Get(), "handle");
    if (eng::GameObject* fx = FindPart("Drawer/FX_Disappear"))
        parDisappear = fx->GetComponentInChildren<eng::ParticleSystem>(true);
    transF_ = root.transform();
    SetActive(transLock, false);
    SetActive(transOutline, false);
}

BaseBoxCtrlView::~BaseBoxCtrlView() {
    // The close-reopen callbacks capture this, so the sequences have to be stopped before the
    // members go.
    KillTweens();
}

void BaseBoxCtrlView::KillTweens() {
    slideTween_.Kill();
    closeOpenTween_.Kill();
}

eng::GameObject* BaseBoxCtrlView::FindPart(std::string_view path) const {
    eng::GameObject* root = root_.Get();
    if (!root) return nullptr;
    eng::GameObject* found = root->Find(path);
    if (!found)
        LogTool::WarnLog(*this, "drawer " + root->Name() + " has no part " + std::string(path));
    return found;
}

void BaseBoxCtrlView::SetActive(const eng::WeakRef<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.Get()) o->SetActive(active);
}

void BaseBoxCtrlView::SetActive(const eng::WeakRef<eng::Transform>& t, bool active) {
    if (eng::Transform* tr = t.Get()) tr->gameObject().SetActive(active);
}

// Looks at direct children only and matches by substring, so "handle" also finds a child called
// "handle_2". The result keeps child order, which RefreshSkinView relies on when it takes a
// handle's index as its theme number. A null holder gives an empty list.
std::vector<eng::WeakRef<eng::Transform>> BaseBoxCtrlView::ChildrenNamed(eng::Transform* holder,
                                                                         std::string_view part) {
    std::vector<eng::WeakRef<eng::Transform>> out;
    if (!holder) return out;
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        eng::Transform& child = holder->GetChild(i);
        if (child.gameObject().Name().find(part) != std::string::npos) out.emplace_back(child);
    }
    return out;
}

void BaseBoxCtrlView::SetData() {
    SetActive(transDrawer, true);
    SetActive(transDrawerOne, false);
    SetActive(transWall, false);
    // The handles stay hidden after Show() only while boxState is None, because RefreshSkinView
    // skips them in that state.
    for (const auto& handle : drawerChild) SetActive(handle, false);
    Show();
}

void BaseBoxCtrlView::Show() {
    // Each call adds another registration, and Hide drops them all together.
    registerEventList.Add(
        GetModel<LevelDesignData>().ThemeID.Register([this](const int&) { RefreshSkinView(); }));
    RefreshSkinView();
}

void BaseBoxCtrlView::Hide() {
    registerEventList.UnregisterAll();
    OpenBox(false);
}

void BaseBoxCtrlView::RefreshSkinView() {
    const int t = GetModel<LevelDesignData>().ThemeID.Value();
    const auto& list = LocalAssetMgr::Instance().matDrawer;
    // Covers an index outside the list as well as an empty entry. Returning here leaves the
    // previous materials and handles as they were.
    if (t < 0 || static_cast<std::size_t>(t) >= list.size() || !list[static_cast<std::size_t>(t)]) {
        LogTool::WarnLog(*this, "no drawer material for theme " + std::to_string(t));
        return;
    }
    const auto& material = list[static_cast<std::size_t>(t)];
    auto apply = [&](const eng::WeakRef<eng::MeshRenderer>& r) {
        if (eng::MeshRenderer* m = r.Get()) m->SetSharedMaterial(material);
    };
    auto applyHandles = [&](const std::vector<eng::WeakRef<eng::Transform>>& handles) {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            eng::Transform* h = handles[i].Get();
            if (!h) continue;
            // Exactly the handle whose index equals the theme is shown: theme 2 shows the third
            // handle and hides the rest. With fewer handles than that, none shows.
            h->gameObject().SetActive(static_cast<int>(i) == t);
            if (auto* r = h->gameObject().GetComponent<eng::MeshRenderer>())
                r->SetSharedMaterial(material);
        }
    };
    apply(meshBox);
    apply(meshDrawer);
    if (boxState != BoxState::None) applyHandles(drawerChild);
    apply(meshWall);
    apply(meshDrawerOne);
    if (boxState != BoxState::None) applyHandles(drawerOneChild);
}

// Three linear legs of 1/6, 1/60 and 1/60 s. Opening runs to -1.76, on to -1.853 and back to
// -1.76. Closing runs to -0.7, rebounds to -0.758, which lies on the open side, and settles at
// -0.7.
eng::SequenceHandle BaseBoxCtrlView::Slide(eng::Transform& part, bool open) {
    const float target = open ? openY : closeY;
    const float overshoot = open ? openYMax : closeYMax;
    eng::WeakRef<eng::Transform> ref(part);
    // Only local y is written; x and z are read afresh at every step, so other changes to them
    // survive the slide.
    auto moveY = [ref](float to, float seconds) {
        eng::Transform* t = ref.Get();
        return eng::Tweens::To([t] { return t->LocalPosition().y; },
                               [t](float y) {
                                   glm::vec3 p = t->LocalPosition();
                                   p.y = y;
                                   t->SetLocalPosition(p);
                               },
                               to, seconds)
            .SetLink(t)
            .SetEase(eng::Ease::Linear);
    };
    return eng::Tweens::CreateSequence()
        .Append(moveY(target, boxMoveTime_1))
        .Append(moveY(overshoot, boxMoveTime_2))
        .Append(moveY(target, boxMoveTime_3));
}

void BaseBoxCtrlView::OpenBox(bool value) {
    if (isOpen == value) return;
    // The flag flips when the slide starts, not when it ends: a repeated call during the slide
    // does nothing, while the opposite call kills the slide and starts its own.
    isOpen = value;
    slideTween_.Kill();
    auto seq = eng::Tweens::CreateSequence();
    // Joined slides run side by side, so two drawer parts still take 0.2 s together.
    if (eng::Transform* d = transDrawer.Get()) seq.Join(Slide(*d, value));
    if (eng::Transform* d = transDrawerOne.Get()) seq.Join(Slide(*d, value));
    slideTween_ = seq;
}

void BaseBoxCtrlView::CloseOpenBox(float waitTime) {
    if (isCloseOpen) return;
    isCloseOpen = true;
    // Set before the drawer has moved, so OpenBox(true) during the run returns at once instead of
    // starting a second slide.
    isOpen = true;
    slideTween_.Kill();
    auto seq = eng::Tweens::CreateSequence().AppendInterval(waitTime);
    auto close = eng::Tweens::CreateSequence();
    auto open = eng::Tweens::CreateSequence();
    for (const auto& part : {transDrawer, transDrawerOne})
        if (eng::Transform* d = part.Get()) {
            close.Join(Slide(*d, false));
            open.Join(Slide(*d, true));
        }
    // All parts finish closing before any reopens. With waitTime 0.1 the run takes 0.1 + 0.2 + 0.2
    // = 0.5 s, and only then can another start.
    seq.Append(close).Append(open).AppendCallback([this] { isCloseOpen = false; });
    closeOpenTween_ = seq;
}

bool BaseBoxCtrlView::RunCloseOpen(const eng::WeakRef<eng::Transform>& part, float waitTime,
                                   std::function<void()> atClosed, std::function<void()> beforeOpen,
                                   std::function<void()> atEnd) {
    if (isCloseOpen) return false;
    eng::Transform* d = part.Get();
    if (!d) return false;
    isCloseOpen = true;
    isOpen = true;
    slideTween_.Kill();
    // With waitTime 0.1, atClosed runs at 0.3 s, beforeOpen at 0.6 s after the shut time, and
    // atEnd at 0.8 s.
    auto seq = eng::Tweens::CreateSequence().AppendInterval(waitTime).Append(Slide(*d, false));
    if (atClosed) seq.AppendCallback(std::move(atClosed));
    seq.AppendInterval(closedWaitTime);
    if (beforeOpen) seq.AppendCallback(std::move(beforeOpen));
    seq.Append(Slide(*d, true)).AppendCallback([this, end = std::move(atEnd)] {
        // Cleared before end runs, so end may itself start another close-reopen without being
        // turned away.
        isCloseOpen = false;
        if (end) end();
    });
    closeOpenTween_ = seq;
    return true;
}

void BaseBoxCtrlView::ShowOutLine() {
    if (CoDelegator::Instance().IsRunning(outLineRoutine_)) {
        // Resetting the running routine's clock extends the outline without starting a second
        // routine.
        outLineTime = 0.0f;
        return;
    }
    outLineRoutine_ = CoDelegator::Start(CoOutLine(), "ShowOutLine", routines_.Lifetime());
}

eng::Routine BaseBoxCtrlView::CoOutLine() {
    outLineTime = 0.0f;
    SetActive(transOutline, true);
    // With frames of 0.02 s and no further ShowOutLine call, the clock reads 0.02, 0.04, 0.06, and
    // the outline goes off at the third.
    while (outLineTime < outLineTimeMax) {
        co_await eng::NextFrame{};
        outLineTime += eng::Time::DeltaTime();
    }
    SetActive(transOutline, false);
    outLineTime = 0.0f;
    outLineRoutine_ = {};
}

bool BaseBoxCtrlView::IsOutlineShown() const {
    eng::Transform* t = transOutline.Get();
    return t && t->gameObject().IsActiveSelf();
}

// Larger keys belong to drawers that come earlier. Coordinates are truncated to whole units:
// (-1.5, 2.3) gives 1,020,101,000 and (1.5, 2.3) gives 1,020,100,000, so the left one leads. The
// +100 keeps rows down to y = -99 positive, and |x| must stay below 100 or it spills into the
// row's digits.
std::int64_t BaseBoxCtrlView::GetSortID() const {
    const glm::vec3 p = root_ ? root_->transform().Position() : initPos;
    const auto y = static_cast<std::int64_t>(std::trunc(p.y));
    const auto ax = static_cast<std::int64_t>(std::trunc(std::fabs(p.x)));
    return 10'000'000LL * (y + 100) + ax * 100'000LL + (p.x < 0 ? 1'000 : 0);
}

void BaseBoxCtrlView::ShowGetOutEffect(int sortIndex) {
    CoDelegator::Start(CoGetOutEffect(sortIndex), "ShowGetOutEffect", routines_.Lifetime());
}

eng::Routine BaseBoxCtrlView::CoGetOutEffect(int sortIndex) {
    // The stagger between drawers: sortIndex 3 starts its close and pulse after 0.3 s.
    co_await eng::WaitSeconds(sortIndex * 0.1);
    OpenBox(false);
    eng::GameObject* root = root_.Get();
    if (!root) co_return;
    // Relative to the placement scale of the template, so a scaled cabinet pulses around its size.
    const glm::vec3 base = root->transform().LocalScale();
    const glm::vec3 squash{1.1f, 0.9f, 1.0f};
    // Leg 0 goes from the base scale to the squash and leg 1 returns. The clamp to 1 makes each
    // leg end on its target, however long the last frame was; a base of 2 peaks at (2.2, 1.8, 2).
    for (int leg = 0; leg < 2; ++leg) {
        float elapsed = 0.0f;
        while (true) {
            elapsed += eng::Time::DeltaTime();
            const float t =
                BuiltInCurve::Evaluate(EaseCurve::InOutSine, std::min(elapsed / 0.1f, 1.0f));
            const glm::vec3 from = leg == 0 ? glm::vec3(1.0f) : squash;
            const glm::vec3 to = leg == 0 ? squash : glm::vec3(1.0f);
            // The root can be destroyed while the routine waits for a frame, so it is tested again
            // before each use of the raw pointer.
            if (!root_) co_return;
            root->transform().SetLocalScale(base * (from + (to - from) * t));
            co_await eng::NextFrame{};
            // Tested after the wait, so the leg's final scale stands for one frame before the next
            // leg begins.
            if (elapsed >= 0.1f) break;
        }
    }
}

glm::vec3 BaseBoxCtrlView::DisappearPosition() const {
    if (eng::ParticleSystem* fx = parDisappear.Get()) return fx->transform().Position();
    return root_ ? root_->transform().Position() : initPos;
}

void BaseBoxCtrlView::PlayDisappear() {
    if (eng::ParticleSystem* fx = parDisappear.Get()) fx->Play();
}

// A bad index and a vanished anchor both give the origin, so a caller cannot tell them from an
// anchor that really sits there.
glm::vec3 BaseBoxCtrlView::AnchorLocalPosition(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ItemSetList.size()) return glm::vec3(0.0f);
    eng::Transform* a = ItemSetList[static_cast<std::size_t>(index)].Get();
    return a ? a->LocalPosition() : glm::vec3(0.0f);
}
