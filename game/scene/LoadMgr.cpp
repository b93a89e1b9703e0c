// The level-scene loader. Sections: [furniture and levels] [guide] [jar flights] [star rain]
// [presenter]. The windows a level's states call for are opened by class name.
#include "game/scene/LoadMgr.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/EventRecords.h"
#include "game/core/LogTool.h"
#include "game/level/ILevelPresenter.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BaseJarCtrlView.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/FloorCtrlView.h"
#include "game/scene/JarItem.h"
#include "game/scene/LevelCtrlView.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/ui/BeginWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"
#include "game/util/SoundMgr.h"

namespace {

// Added to the jar object's own position, so the rain starts above the jar and physics drops the
// stars from there.
constexpr float kStarRainHeight = 2.5f;
// Each star takes this much off the clock shown during the rain. With 35 seconds left the clock
// reads 25, 15, 5 and 0, so at most four stars fall, however many are owed.
constexpr int kSecondsPerRainStar = 10;
// How long a cleared level view outlives the change. Destroying it in the frame that builds the
// next level would add to that frame's cost; keeping it for the whole next level would leave a
// hidden cabinet of some thousand objects for every frame to walk past.
constexpr double kClearedViewLifetime = 1.0;
// Items (with their vanish effects) made ahead in one frame while a level plays.
constexpr std::size_t kItemsPreparedPerFrame = 4;

// What the rules ask of the scene: the jar empties when a level's opening show starts, and the
// treasure chest opens its window.
class LevelScenePresenter final : public ILevelPresenter {
public:
    void OpenTreasureWindow() override { WindowMgr::Instance().OpenWindow("TreasureWindow"); }
    void EmptyJar() override {
        // The jar is looked up on each call, because it is null when the pool had no template for
        // it and after ResetForTests.
        if (BaseJarCtrlView* jar = LoadMgr::Instance().JarCtrlView()) jar->ClearItem();
    }
};

}  // namespace

// Both are defaulted here and not in the header, where the types held by unique_ptr are only
// forward declared and could not be deleted.
LoadMgr::LoadMgr() = default;
LoadMgr::~LoadMgr() = default;

// [furniture and levels] ------------------------------------------------------------------------

void LoadMgr::Init() {
    // The holder must exist before LoadData, which builds the first level view under transF().
    // Only a weak reference is kept, so transF() gives nullptr once the scene object is gone.
    holder_ = &eng::Scene::Active().CreateObject("Load");
    LoadData();
}

eng::Transform* LoadMgr::transF() const {
    eng::GameObject* holder = holder_.Get();
    return holder ? &holder->transform() : nullptr;
}

void LoadMgr::LoadData() {
    // Listeners and furniture are set up once. Registering again on a later call would make one
    // ShowLevelInfo rebuild the level twice.
    if (!isInit) {
        isInit = true;
        handles_.Add(RegisterEvent<ShowLevelInfo>(
            [this](const ShowLevelInfo&) { OnEvent_LoadLevelInfo(); }));
        handles_.Add(GetModel<LevelInfoData>().State.Register(
            [this](LevelState state) { OnStateChange(state); }));
        if (eng::GameObject* jar = ObjectPool::Instance().Get("General", "Jar", false)) {
            // Shared, because every piece sent to the jar gets its own share through JarItem.
            jarCtrlView_ = std::make_shared<BaseJarCtrlView>(*jar);
            jarCtrlView_->Init();
        }
        if (eng::GameObject* floor = ObjectPool::Instance().Get("General", "floor", false))
            floorCtrlView_ = std::make_unique<FloorCtrlView>(*floor);
        presenter_ = std::make_shared<LevelScenePresenter>();
        GetSystem<LevelSystem>().SetPresenter(presenter_);
    }
    levelInfo = &GetModel<LevelInfoData>();
    InitLevelComponent();
    LoadGuideInfo();
}

void LoadMgr::OnEvent_LoadLevelInfo() {
    InitLevelComponent();
}

// The order matters: views cleared earlier go first, then the shown one is cleared and parked, and
// only then is the new one built. So at most one cleared view is waiting at any time.
void LoadMgr::InitLevelComponent() {
    // The view cleared now may be inside its own routine (a change made from one of its
    // routines), so it goes a moment later, from a routine of the loader; one cleared earlier and
    // still waiting goes now.
    DestroyCleared();
    if (levelComponent_) {
        // Has to run before the new view loads: it releases the old view's listeners, so two
        // cabinets never answer the same event.
        levelComponent_->ClearData();
        cleared_.push_back(std::move(levelComponent_));
        // The loader is passed as a parameter, not captured. The lambda object is gone after this
        // statement, while the routine's parameters live on in its frame across the wait.
        clearedHandle_ = CoDelegator::Start(
            [](LoadMgr& self) -> eng::Routine {
                co_await eng::WaitSeconds(kClearedViewLifetime);
                // Forget the handle first, otherwise DestroyCleared would stop the very routine
                // that is calling it.
                self.clearedHandle_ = {};
                self.DestroyCleared();
            }(*this),
            "DestroyClearedLevelView", owner_.Lifetime());
    }
    levelDesignData = &GetModel<LevelDesignData>();
    levelComponent_ = GetView(levelDesignData->CurrentLevel.Value());
    // With a config row or template missing there is no level view, so users of levelComponent_
    // have to test it for null.
    if (!levelComponent_) return;
    const auto prefab = RefLevelPrefabConfig::GetRef(levelComponent_->ID);
    if (floorCtrlView_ && prefab) floorCtrlView_->RefreshFloorView(prefab->FloorNum);
    levelComponent_->LoadData();
    // A preparation still running was started for an earlier view; stopping it leaves one at a
    // time, working from the level now shown.
    if (prepareHandle_) CoDelegator::Stop(prepareHandle_);
    prepareHandle_ =
        CoDelegator::Start(PrepareNextChange(), "PrepareNextLevelChange", owner_.Lifetime());
}

// Works in order through cabinets, begin window and items, giving the frame back between steps.
// InitLevelComponent may stop it at any of these waits; what is already in the pool stays there
// for later use.
eng::Routine LoadMgr::PrepareNextChange() {
    // Not in the frame of the change itself, which is the one this work is taken out of.
    co_await eng::NextFrame{};
    const int shown = GetModel<LevelDesignData>().CurrentLevel.Value();
    ObjectPool& pool = ObjectPool::Instance();
    // With level 7 shown, the cabinet for level 8 is prepared first, then the one for 7. A level
    // without a config row, or whose template fails to load, is skipped.
    for (const int level : {shown + 1, shown}) {
        const auto row = RefLevelConfig::cacheMap.Find(LevelDesignData::WrapLevel(level));
        const auto prefab = row ? RefLevelPrefabConfig::cacheMap.Find(row->BoxID) : nullptr;
        if (!prefab) continue;
        // Reading the template and copying it fall in separate frames. If the pool already knows
        // the name, the read and its extra frame are left out.
        if (!pool.GODic.contains(prefab->Name)) {
            if (!pool.Preload(prefab->PrefabPath, prefab->Name)) continue;
            co_await eng::NextFrame{};
        }
        pool.Prewarm(prefab->PrefabPath, prefab->Name);
        co_await eng::NextFrame{};
    }
    // From level 2 on a change opens the begin window; it is made once and kept, so made here
    // before the first change that opens it, its template read a frame earlier.
    // (Both are cache look-ups once it exists.)
    const std::string begin = WindowNameOf<BeginWindow>();
    LocalAssetMgr::Instance().Load_UI(begin);
    co_await eng::NextFrame{};
    WindowMgr::Instance().GetWindow(begin);
    co_await eng::NextFrame{};
    // The next level's items and their vanish effects, a few a frame. Its kinds are dealt in
    // order from its item count, so which kinds and how many of each are known before it is made.
    if (const auto next = RefLevelConfig::cacheMap.Find(LevelDesignData::WrapLevel(shown + 1))) {
        // Counts the copies needed of each kind: a pool of 1, 1, 1, 2, 2, 2 becomes 1 -> 3 and 2
        // -> 3.
        std::map<int, std::size_t> kinds;
        for (const int kind : LevelInfoData::MakeItemPool(next->ItemCount, LevelDesignData::ItemMax))
            ++kinds[kind];
        // Runs on across all kinds, since every item needs a vanish effect whatever its kind.
        std::size_t made = 0;
        for (const auto& [kind, count] : kinds) {
            const auto item = RefItemPrefabConfig::cacheMap.Find(kind);
            if (!item) continue;
            if (!pool.GODic.contains(item->Name)) {
                if (!pool.Preload(item->PrefabPath, item->Name)) continue;
                co_await eng::NextFrame{};
            }
            // Both counts are passed as running totals, not as amounts to add. With three items of
            // each kind, the second item of the second kind passes n = 2 and made = 5.
            for (std::size_t n = 1; n <= count; ++n) {
                pool.Prewarm(item->PrefabPath, item->Name, n);
                pool.Prewarm("Fx", "FX_Disappear", ++made);
                // Because made is not reset per kind, the pause can fall inside one: with three of
                // each, the first comes after the first item of the second kind.
                if (made % kItemsPreparedPerFrame == 0) co_await eng::NextFrame{};
            }
        }
    }
    // Cleared at the end so that the next level change does not try to stop a finished routine.
    prepareHandle_ = {};
}

// Reached from the delayed routine and directly from a level change. In the second case the
// pending timer must be stopped, or it would fire later and cut short the wait of a view cleared
// since.
void LoadMgr::DestroyCleared() {
    if (clearedHandle_) {
        CoDelegator::Stop(clearedHandle_);
        clearedHandle_ = {};
    }
    // Scene objects are destroyed while their wrappers still exist, as Root() is the way to reach
    // them. It is null when the object has already gone.
    for (auto& old : cleared_)
        if (eng::GameObject* root = old->Root()) eng::Destroy(root);
    cleared_.clear();
}

// Goes from the wrapped level to its config row, from the row's BoxID to the prefab row, and from
// there to a pooled copy under the holder. The caller owns the view, but dropping the view is not
// what removes the scene object; DestroyCleared does that through Root().
std::unique_ptr<LevelCtrlView> LoadMgr::GetView(int level) {
    const auto row = RefLevelConfig::GetRef(LevelDesignData::WrapLevel(level));
    if (!row) return nullptr;
    const auto prefab = RefLevelPrefabConfig::GetRef(row->BoxID);
    if (!prefab) return nullptr;
    eng::GameObject* instance =
        ObjectPool::Instance().Get(prefab->PrefabPath, prefab->Name, transF(), false);
    if (!instance) return nullptr;
    return std::make_unique<LevelCtrlView>(*instance, row->BoxID);
}

// Only these two states open a window here. The settlement window is opened by a separate call to
// OpenSettlement.
void LoadMgr::OnStateChange(LevelState state) {
    if (state == LevelState::Fail) {
        WindowMgr::Instance().OpenWindow("TimeOutWindow");
    } else if (state == LevelState::ChooseMagic) {
        WindowMgr::Instance().OpenWindow<BeginWindow>();
    }
}

void LoadMgr::OpenSettlement() {
    WindowMgr::Instance().OpenWindow("AccountWindow");
}

// [guide] ---------------------------------------------------------------------------------------

void LoadMgr::LoadGuideInfo() {
    // Runs on every LoadData, outside the isInit guard, and does nothing while the level system
    // has no guide.
    LevelSystem& system = GetSystem<LevelSystem>();
    if (system.GuideInfo) system.GuideInfo->SetGuideInterface(GameGuideType::MoveItem, this);
}

bool LoadMgr::CanShowGuide(GameGuideType) {
    return true;
}

// The outputs get defaults first, so the caller has defined values on every early return: zero
// points and 1.5 seconds.
void LoadMgr::GetMoveInfo(GameGuideType type, glm::vec3& startPos, glm::vec3& endPos, float& time) {
    startPos = glm::vec3(0.0f);
    endPos = glm::vec3(0.0f);
    time = 1.5f;
    if (type != GameGuideType::MoveItem || !levelComponent_) return;
    const auto& boxes = levelComponent_->boxComponents;
    eng::Camera* camera = eng::Camera::Main();
    if (boxes.size() < 2 || !camera) return;
    // A drawer's first slot stands for the drawer. With no slot, or one whose object is gone, the
    // world origin is used.
    auto anchor = [](const BoxCtrlView& box) {
        const eng::Transform* t = box.ItemSetList.empty() ? nullptr : box.ItemSetList[0].Get();
        return t ? t->Position() : glm::vec3(0.0f);
    };
    // The guide's move runs from the second drawer to the first, given in screen coordinates.
    startPos = camera->WorldToScreenPoint(anchor(*boxes[1]));
    endPos = camera->WorldToScreenPoint(anchor(*boxes[0]));
}

void LoadMgr::GetStartPos(GameGuideType, glm::vec3& pressPos) {
    pressPos = glm::vec3(0.0f);
}

// [jar flights] ---------------------------------------------------------------------------------

void LoadMgr::ShowStartEffect(const glm::vec3& startPos, int needCount) {
    FlyIntoJar(startPos, needCount, CurrencyType::Star);
}

void LoadMgr::ShowCoinEffect(const glm::vec3& startPos, int needCount) {
    FlyIntoJar(startPos, needCount, CurrencyType::Gold);
}

// Each piece is handed to the jar before it takes off, then flown by a tween with its physics
// switched off, and released to fall once it reaches the jar.
void LoadMgr::FlyIntoJar(const glm::vec3& startPos, int needCount, CurrencyType currency) {
    if (needCount < 1 || !jarCtrlView_) return;
    const char* name = currency == CurrencyType::Star ? "PhyStar" : "PhyCoin";
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < needCount; ++i) {
        eng::GameObject* piece = ObjectPool::Instance().Get("Fx", name, false);
        // Gives up the remaining pieces too; those already launched finish their flight.
        if (!piece) return;
        eng::Transform& t = piece->transform();
        // Zero scale hides the piece at the start point until its turn comes; the sequence sets it
        // to full size right before the flight.
        t.SetLocalScale(glm::vec3(0.0f));
        t.SetPosition(startPos);
        JarItem* jarItem = piece->GetComponent<JarItem>();
        // A piece may already carry a JarItem, so one is added only when missing, while its fields
        // are set every time.
        if (!jarItem) jarItem = &piece->AddComponent<JarItem>();
        jarItem->baseJarCtrlView = jarCtrlView_;
        jarItem->currencyType = currency;
        eng::RigidBody* body = piece->GetComponent<eng::RigidBody>();
        // While kinematic, the body is left alone by gravity and collisions and cannot fight the
        // tween over the position.
        if (body) body->SetKinematic(true);
        jarCtrlView_->AddItem(*piece, currency);
        // The landing callback runs a second or more later, when the body may no longer exist, so
        // it holds a weak reference.
        eng::WeakRef<eng::RigidBody> bodyRef(body);
        // Pieces end 0.1 units above one another, so they do not all arrive at the same spot: the
        // fourth (i = 3) stops 0.3 above UpPos.
        const glm::vec3 end = jarCtrlView_->UpPos + up * (0.1f * static_cast<float>(i));
        auto sequence = eng::Tweens::CreateSequence();
        // The same index staggers the starts: with flyTime at 1, the fourth piece leaves at 0.3 s
        // and lands at 1.3 s.
        sequence.AppendInterval(0.1f * static_cast<float>(i));
        sequence.Append(eng::Tweens::Scale(t, 1.0f, 0.0f));
        sequence.Append(eng::Tweens::Path(t, {startPos, end}, flyTime, 10));
        sequence.AppendCallback([bodyRef, currency] {
            SoundMgr::Instance().PlaySound(currency == CurrencyType::Star ? "star" : "coin");
            if (eng::RigidBody* b = bodyRef.Get()) {
                // Physics comes back before the velocity is set, since a kinematic body is not
                // driven by velocity.
                b->SetKinematic(false);
                b->SetVelocity(glm::vec3(0.0f, -1.0f, 0.0f));
            }
        });
        // Ties the sequence to the piece, whose transform it animates, so it does not outlive it.
        sequence.SetLink(piece);
    }
}

// [star rain] -----------------------------------------------------------------------------------

void LoadMgr::ShowRewardStar() {
    if (!jarCtrlView_) return;
    // With 12 stars earned and 9 in the jar, 3 fall. At zero or less the routine ends at once and
    // leaves the clock untouched.
    const int needCount = GetModel<LevelDesignData>().StarCount.Value() - jarCtrlView_->countStar;
    rainHandle_ = CoDelegator::Start(StarFlyEffect(needCount), "StarFlyEffect", owner_.Lifetime());
}

bool LoadMgr::IsRaining() const {
    return rainHandle_ && CoDelegator::Instance().IsRunning(rainHandle_);
}

// Ends when the owed stars have fallen or the shown clock reaches zero, whichever is first. With
// 60 seconds left and two stars owed, the clock stops at 40.
eng::Routine LoadMgr::StarFlyEffect(int needCount) {
    int remaining = std::max(0, GetModel<LevelInfoData>().LeftSecTime.Value());
    for (int dropped = 0; dropped < needCount; ++dropped) {
        eng::GameObject* piece = ObjectPool::Instance().Get("Fx", "PhyStar", false);
        // Checked for every star, because the jar may go away between waits. The count and the
        // clock move on even when no star can be placed.
        if (piece && jarCtrlView_ && jarCtrlView_->gameObject()) {
            eng::Transform& t = piece->transform();
            t.SetLocalScale(glm::vec3(1.0f));
            t.SetPosition(jarCtrlView_->gameObject()->transform().Position() +
                          glm::vec3(0.0f, kStarRainHeight, 0.0f));
            JarItem* jarItem = piece->GetComponent<JarItem>();
            if (!jarItem) jarItem = &piece->AddComponent<JarItem>();
            jarItem->currencyType = CurrencyType::Star;
            jarItem->baseJarCtrlView = jarCtrlView_;
            if (auto* body = piece->GetComponent<eng::RigidBody>()) {
                body->SetKinematic(false);
                body->SetVelocity(glm::vec3(0.0f, -1.0f, 0.0f));
            }
            jarCtrlView_->AddItem(*piece, CurrencyType::Star);
        }
        // Only this local copy counts down; the model's LeftSecTime is not changed.
        remaining = std::max(0, remaining - kSecondsPerRainStar);
        SetTimeLabel(remaining);
        // Tested after the drop, so one star falls even when no time was left.
        if (remaining == 0) break;
        co_await eng::WaitSeconds(0.1);
    }
    rainHandle_ = {};
}

// Cuts the rain short: stars not yet dropped are left out. The clock is set to zero even when no
// rain was running, which also covers a rain that ended with time still showing.
void LoadMgr::StopStarEffect() {
    if (rainHandle_) {
        CoDelegator::Stop(rainHandle_);
        rainHandle_ = {};
    }
    SetTimeLabel(0);
}

void LoadMgr::SetTimeLabel(int seconds) {
    if (MainWindow* hud = MainWindow::Instance())
        hud->SetTimeText(MainWindow::FormatClock(seconds));
}

// [presenter] -----------------------------------------------------------------------------------

void LoadMgr::ResetForTests() {
    // Listeners go first so that no event reaches a half-reset loader, and the routines are
    // stopped before the views they work on are released.
    handles_.UnregisterAll();
    if (rainHandle_) CoDelegator::Stop(rainHandle_);
    rainHandle_ = {};
    if (clearedHandle_) CoDelegator::Stop(clearedHandle_);
    clearedHandle_ = {};
    if (prepareHandle_) CoDelegator::Stop(prepareHandle_);
    prepareHandle_ = {};
    // Drops the wrappers without destroying their scene objects, which go with their scene.
    cleared_.clear();
    levelComponent_.reset();
    floorCtrlView_.reset();
    jarCtrlView_.reset();
    presenter_.reset();
    holder_ = nullptr;
    // Lets the next LoadData register the listeners and fetch the furniture again.
    isInit = false;
    levelInfo = nullptr;
    levelDesignData = nullptr;
}
