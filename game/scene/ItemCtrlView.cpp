// Item view: placement, looks and the merge and removal flights.
#include "game/scene/ItemCtrlView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/LogTool.h"
#include "game/core/TouchEvent.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BaseBoxCtrlView.h"
#include "game/scene/ItemViewProxy.h"
#include "game/scene/LevelSceneHooks.h"
#include "game/util/BuiltInCurve.h"
#include "game/util/ObjectPool.h"

namespace {

// Tints written to "_Color": full white for the front layer, half brightness with alpha still 1
// for the layers behind it.
constexpr glm::vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNoTouch{0.5f, 0.5f, 0.5f, 1.0f};
// Child name the constructor looks for, so an instance that already carries its vanish effect
// keeps it instead of taking another from the pool.
constexpr const char* kDisappearClone = "FX_Disappear(Clone)";

// Copies the event data into a shared const object, so a receiver of the TouchEvent may keep it
// after the engine's own reference has ended.
void RaiseTouch(TouchState state, eng::PointerEventData& data) {
    App::Instance().SendEvent(
        TouchEvent{state, std::make_shared<const eng::PointerEventData>(data)});
}

// Without a main camera the result is (0, 0, 0), so the level effects are still requested, at the
// screen origin.
glm::vec3 ScreenPoint(const glm::vec3& world) {
    eng::Camera* c = eng::Camera::Main();
    return c ? c->WorldToScreenPoint(world) : glm::vec3(0.0f);
}

}  // namespace

// The proxy is linked here rather than in the constructor, because no shared pointer to the view
// exists until make_shared has returned.
std::shared_ptr<ItemCtrlView> ItemCtrlView::Create(eng::GameObject& instance) {
    auto view = std::make_shared<ItemCtrlView>(instance);
    auto* proxy = instance.GetComponent<ItemViewProxy>();
    if (!proxy) proxy = &instance.AddComponent<ItemViewProxy>();
    // A pooled instance may still point at the view it stood for last time.
    proxy->view = view;
    return view;
}

// Each part is looked up before it is added, so the same pooled instance can be wrapped again and
// again without collecting duplicates.
ItemCtrlView::ItemCtrlView(eng::GameObject& instance) : object_(instance) {
    const int eventLayer = eng::Layers::NameToLayer("Event");
    // A negative index means the layer is not defined; the instance then keeps the layer it had.
    if (eventLayer >= 0) instance.SetLayer(eventLayer);
    auto* collider = instance.GetComponent<eng::BoxCollider>();
    if (!collider) collider = &instance.AddComponent<eng::BoxCollider>();
    collider->SetTrigger(true);
    collider->SetSize({0.45f, 0.5f, 0.8f});
    boxCollider = collider;
    auto* trigger = instance.GetComponent<eng::EventTrigger>();
    // Listeners are added only together with a new trigger. Adding them on every reuse would send
    // each touch several times. They capture nothing, so none of them refers to an earlier view of
    // this instance.
    if (!trigger) {
        trigger = &instance.AddComponent<eng::EventTrigger>();
        trigger->AddListener(eng::EventTriggerType::PointerDown,
                             [](eng::PointerEventData& d) { RaiseTouch(TouchState::EtrDown, d); });
        trigger->AddListener(eng::EventTriggerType::PointerUp,
                             [](eng::PointerEventData& d) { RaiseTouch(TouchState::EtrUp, d); });
    }
    etr = trigger;
    eng::GameObject* fx = nullptr;
    for (std::size_t i = 0; i < instance.ChildCount(); ++i)
        if (instance.GetChild(i).Name() == kDisappearClone) fx = &instance.GetChild(i);
    // The vanish effect is not a mesh: find the item's own mesh before it joins.
    meshRenderer_ = instance.GetComponentInChildren<eng::MeshRenderer>(true);
    if (!meshRenderer_) LogTool::WarnLog(*this, "item " + instance.Name() + " has no mesh");
    if (!fx) fx = ObjectPool::Instance().Get("Fx", "FX_Disappear", &instance.transform(), false);
    if (fx) {
        fx->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        CompoundEffect = ParticleSystemProxy(fx);
    }
    // Undoes what an earlier use may have left behind: a finished merge or removal deactivates the
    // mesh's object, and CoSpecial may have disabled the renderer.
    if (eng::MeshRenderer* r = meshRenderer_.Get()) {
        r->gameObject().SetActive(true);
        r->SetEnabled(true);
    }
    instance.transform().SetLocalScale(glm::vec3(1.0f));
    ShowLightMaterial();
}

// The game object is held only weakly and can outlive this view. Ending the tweens keeps them from
// moving or scaling an instance that another view may wrap by then.
ItemCtrlView::~ItemCtrlView() {
    moveTween_.Kill();
    scaleTween_.Kill();
}

void ItemCtrlView::LoadData() {
    State = ItemState::InUse;
    if (eng::GameObject* o = object_.Get()) o->SetActive(true);
}

void ItemCtrlView::ClearData() {
    State = ItemState::None;
    if (eng::GameObject* o = object_.Get()) o->SetActive(false);
}

bool ItemCtrlView::IsShown() const {
    eng::GameObject* o = object_.Get();
    return o && o->IsActiveSelf();
}

// A oneBoxIndex other than -1 selects anchor 0; otherwise lieIndex selects it. With oneBoxIndex
// -1, lieIndex 2 and layerIndex 1, the result is anchor 2 raised by 0.837 in y; layerIndex 2
// raises it by 1.674. When the parent is gone the result is the zero vector.
glm::vec3 ItemCtrlView::InitPos() const {
    const auto parent = boxParent_.lock();
    if (!parent) return glm::vec3(0.0f);
    const int anchor = itemPosInfo.oneBoxIndex != -1 ? 0 : itemPosInfo.lieIndex;
    const glm::vec3 a = parent->AnchorLocalPosition(anchor);
    return {a.x, a.y + static_cast<float>(itemPosInfo.layerIndex) * layerSpacing, a.z};
}

// InitPos is local to the holder, so the item must be its child before a local move makes sense.
// Keeping the world position lets a slide start from where the item is now.
void ItemCtrlView::JoinHolder() {
    const auto parent = boxParent_.lock();
    eng::GameObject* o = object_.Get();
    if (!parent || !o || !parent->transF()) return;
    if (o->transform().Parent() != parent->transF())
        o->SetParent(&parent->transF()->gameObject(), true);
}

void ItemCtrlView::SetPosInfo(const ItemPosInfo& info,
                              const std::shared_ptr<BaseBoxCtrlView>& parent, bool movePos) {
    // Parent and address are stored first, because JoinHolder and InitPos read them. Without
    // movePos the item stays where it is in the world, and a later MoveInitPos can slide it home.
    boxParent_ = parent;
    itemPosInfo = info;
    JoinHolder();
    if (!movePos) return;
    if (eng::GameObject* o = object_.Get()) {
        o->transform().SetLocalPosition(InitPos());
        o->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (info.layerIndex == 0)
        ShowLightMaterial();
    else
        ShowNoTouchMaterial();
}

// The target is computed at the call, not when the wait ends, so a change of address during the
// wait needs another call.
void ItemCtrlView::MoveInitPos(float waitTime) {
    if (itemPosInfo.layerIndex > 1) return;
    JoinHolder();
    eng::GameObject* o = object_.Get();
    if (!o) return;
    // One handle serves both the slide and the refusal shake; ending the old sequence keeps two of
    // them from pulling at the same position.
    moveTween_.Kill();
    eng::WeakRef<eng::GameObject> ref(o);
    moveTween_ = eng::Tweens::CreateSequence()
                     .AppendInterval(waitTime)
                     .Append(eng::Tweens::LocalMove(o->transform(), InitPos(),
                                                    LevelDesignData::itemMoveTime))
                     .AppendCallback([ref] {
                         // Activation comes after the slide, so an object hidden at the start
                         // stays hidden until it has arrived. The weak reference covers an object
                         // destroyed in the meantime.
                         if (eng::GameObject* g = ref.Get()) g->SetActive(true);
                     });
}

void ItemCtrlView::ShowRefused() {
    if (itemPosInfo.layerIndex > 1) return;
    JoinHolder();
    eng::GameObject* o = object_.Get();
    if (!o) return;
    moveTween_.Kill();
    eng::Transform& t = o->transform();
    const glm::vec3 home = InitPos();
    // About a sixth of a slot: visible on the smallest cabinet, never into the next slot.
    const glm::vec3 side(0.05f, 0.0f, 0.0f);
    // After the way home, x swings to +0.05, -0.05, +0.025 and back to 0 around the slot, 0.21
    // seconds in all. Every leg has an absolute target, so repeated refusals never shift the item.
    moveTween_ = eng::Tweens::CreateSequence()
                     .Append(eng::Tweens::LocalMove(t, home, LevelDesignData::itemMoveTime))
                     .Append(eng::Tweens::LocalMove(t, home + side, 0.04f))
                     .Append(eng::Tweens::LocalMove(t, home - side, 0.07f))
                     .Append(eng::Tweens::LocalMove(t, home + side * 0.5f, 0.06f))
                     .Append(eng::Tweens::LocalMove(t, home, 0.04f));
}

void ItemCtrlView::StopMoving() { moveTween_.Kill(); }

void ItemCtrlView::ShowScale(float waitTime) {
    eng::GameObject* o = object_.Get();
    if (!o) return;
    if (itemPosInfo.layerIndex != 0) {
        ShowNoTouchMaterial();
    } else {
        // The light comes on as the pulse reaches 1.4: both happen one itemScaleTime after the
        // wait.
        CoDelegator::Start(CoLight(shared_from_this(), waitTime + LevelDesignData::itemScaleTime),
                           "ShowScale", o->LivenessToken());
        const float step = LevelDesignData::itemScaleTime;
        scaleTween_.Kill();
        scaleTween_ =
            eng::Tweens::CreateSequence()
                .AppendInterval(waitTime)
                .Append(eng::Tweens::Scale(o->transform(), glm::vec3(1.4f, 1.4f, 1.0f), step))
                .Append(eng::Tweens::Scale(o->transform(), glm::vec3(0.7f, 0.7f, 1.0f), step))
                .Append(eng::Tweens::Scale(o->transform(), glm::vec3(1.0f), step));
    }
    if (itemPosInfo.layerIndex <= 1) JoinHolder();
}

// The flights and delays are static and take the view as a shared pointer by value. The coroutine
// keeps that copy, so the view stays alive across each wait.
eng::Routine ItemCtrlView::CoLight(std::shared_ptr<ItemCtrlView> self, float waitTime) {
    co_await eng::WaitSeconds(waitTime);
    self->ShowLightMaterial();
}

void ItemCtrlView::SetColor(const glm::vec4& color) {
    eng::MeshRenderer* r = meshRenderer_.Get();
    if (!r) return;
    for (eng::Material* m : r->materials()) m->SetColor("_Color", color);
}

void ItemCtrlView::ShowLightMaterial() {
    SetColor(kLight);
}
void ItemCtrlView::ShowNoTouchMaterial() {
    SetColor(kNoTouch);
}

glm::vec4 ItemCtrlView::CurrentColor() const {
    eng::MeshRenderer* r = meshRenderer_.Get();
    if (!r) return kLight;
    auto m = r->MaterialFor(0);
    return m ? m->GetColor("_Color", kLight) : kLight;
}

void ItemCtrlView::SetSpecial(float waitTime, bool value) {
    // Also guards the dereference of object_ below: a shown item has a live object.
    if (!IsShown()) return;
    CoDelegator::Start(CoSpecial(shared_from_this(), waitTime, value), "SetSpecial",
                       object_->LivenessToken());
}

eng::Routine ItemCtrlView::CoSpecial(std::shared_ptr<ItemCtrlView> self, float waitTime,
                                     bool value) {
    co_await eng::WaitSeconds(waitTime);
    self->isSpecial = value;
    // Only the renderer is switched, not the item's object, so IsShown still answers true for a
    // special item.
    if (eng::MeshRenderer* r = self->meshRenderer_.Get()) r->SetEnabled(!value);
}

void ItemCtrlView::ShowCompoundEffect(float waitTime, bool showTextEffect, int starCount) {
    if (!IsShown()) return;
    CoDelegator::Start(
        CoShowCompoundEffect(shared_from_this(), waitTime, showTextEffect, starCount),
        "ShowCompoundEffect", object_->LivenessToken());
}

eng::Routine ItemCtrlView::CoShowCompoundEffect(std::shared_ptr<ItemCtrlView> self, float waitTime,
                                                bool showTextEffect, int starCount) {
    // Set before the wait, so the item is already marked while it is still visible and flying;
    // ClearData follows only at the end.
    self->IsReadyRecycle = true;
    if (waitTime > 0) co_await eng::WaitSeconds(waitTime);
    eng::GameObject* o = self->object_.Get();
    if (!o) co_return;
    const auto parent = self->boxParent_.lock();
    const glm::vec3 start = o->transform().Position();
    // Without a parent, start and end are equal: the item vanishes on the spot, after the same
    // delay.
    const glm::vec3 end = parent ? parent->DisappearPosition() : start;
    const float flight = LevelDesignData::moveCompoundTime;
    float time = 0.0f;
    // Time is added before the first move. With a flight of 0.25 s and frames of 0.1 s, t before
    // easing is 0.4, 0.8, then 1 by clamping, and the third pass leaves the loop without waiting
    // for another frame.
    while (true) {
        time += eng::Time::DeltaTime();
        float t = std::clamp(time / flight, 0.0f, 1.0f);
        t = std::clamp(BuiltInCurve::Evaluate(EaseCurve::InOutSine, t), 0.0f, 1.0f);
        o->transform().SetPosition(start + (end - start) * t);
        if (time >= flight) break;
        co_await eng::NextFrame{};
    }
    // Lands exactly on the target, whatever the curve returned for t = 1.
    o->transform().SetPosition(end);
    if (parent) parent->PlayDisappear();
    // The unlock step is taken on landing, before the wait for the effect, so its key starts while
    // the effect plays.
    self->UnLock(end);
    co_await eng::WaitSeconds(LevelDesignData::CompoundTime);
    // Hides the mesh but leaves the item's object active, so the effects below are requested
    // before ClearData hides the whole item.
    if (eng::MeshRenderer* r = self->meshRenderer_.Get()) r->gameObject().SetActive(false);
    if (showTextEffect) LevelSceneHooks::Instance().ShowEffect(ScreenPoint(end));
    if (starCount > 0) LevelSceneHooks::Instance().ShowStartEffect(end, starCount);
    co_await eng::WaitSeconds(0.1);
    self->ClearData();
    LogTool::Log(*self, o->Name() + " " + self->itemPosInfo.ToString());
}

void ItemCtrlView::ShowRemoveEffect(float waitTime, const glm::vec3& endPos, bool showTextEffect,
                                    int starCount) {
    if (!IsShown()) return;
    CoDelegator::Start(
        CoShowRemoveEffect(shared_from_this(), waitTime, endPos, showTextEffect, starCount),
        "ShowRemoveEffect", object_->LivenessToken());
}

eng::Routine ItemCtrlView::CoShowRemoveEffect(std::shared_ptr<ItemCtrlView> self, float waitTime,
                                              glm::vec3 endPos, bool showTextEffect,
                                              int starCount) {
    self->IsReadyRecycle = true;
    if (waitTime > 0) co_await eng::WaitSeconds(waitTime);
    eng::GameObject* o = self->object_.Get();
    if (!o) co_return;
    o->SetActive(true);
    const glm::vec3 p = o->transform().Position();
    eng::Camera* camera = eng::Camera::Main();
    const glm::vec3 f = camera ? camera->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    // The path bulges one unit toward the camera: from (1, 2, 5) with forward (0, 0, 1) the middle
    // point is (1, 2, 4). The tween runs by itself, and the wait below, of equal length, keeps
    // this routine in step with it. Its handle is not stored, so StopMoving does not end it.
    eng::Tweens::Path(o->transform(), {p, p - f, endPos}, LevelDesignData::moveRemoveTime, 10)
        .SetEase(eng::Ease::OutQuad);
    co_await eng::WaitSeconds(LevelDesignData::moveRemoveTime);
    // The tween and the wait are timed separately; setting the position makes the item stand at
    // endPos before the unlock and the effect start there.
    o->transform().SetPosition(endPos);
    self->UnLock(endPos);
    // A removed item does not end in its drawer, so it plays the effect it carries itself, where a
    // merge uses the drawer's.
    self->CompoundEffect.Play();
    co_await eng::WaitSeconds(LevelDesignData::CompoundTime);
    if (eng::MeshRenderer* r = self->meshRenderer_.Get()) r->gameObject().SetActive(false);
    const glm::vec3 here = o->transform().Position();
    if (showTextEffect) LevelSceneHooks::Instance().ShowEffect(ScreenPoint(here));
    if (starCount > 0) LevelSceneHooks::Instance().ShowStartEffect(here, starCount);
    co_await eng::WaitSeconds(0.1);
    self->ClearData();
}

// Does nothing when no LevelSystem is registered.
void ItemCtrlView::UnLock(const glm::vec3& pos) {
    if (LevelSystem* system = GetApp().FindSystem<LevelSystem>()) system->Unlock(pos);
}
