// The owner of the 3D level scene: the fixed furniture (jar, floor and wall), the level view of
// the current level (rebuilt on every ShowLevelInfo), the star and coin flights into the jar, the
// level-end star rain and the move guide's screen points. A Singleton; main thread only.
// Relies on the container, the object pool, CoDelegator routines and the main camera.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/scene/WeakRef.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"
#include "game/core/UnregisterHandle.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/IGuideInterface.h"
#include "game/level/LevelTypes.h"
#include "game/progress/CurrencyType.h"

namespace eng {
class Transform;
class GameObject;
}  // namespace eng
class LevelCtrlView;
class FloorCtrlView;
class BaseJarCtrlView;
class LevelInfoData;
class LevelDesignData;
class ILevelPresenter;

class LoadMgr : public Singleton<LoadMgr>,
                public ILogInterface,
                public IGuideInterface<GameGuideType>,
                public IGuideMoveInterface<GameGuideType>,
                public IGuidePressInterface<GameGuideType>,
                protected AppAccess {
public:
    LoadMgr();
    ~LoadMgr() override;

    // Creates the level holder "Load", then LoadData. Once, during start-up.
    void Init();
    // First call: listeners, jar and floor. Every call: the current level's view and the guide.
    void LoadData();
    void OnEvent_LoadLevelInfo();
    // Clears and forgets the shown level view, then builds and loads the current level's.
    void InitLevelComponent();
    // A fresh level view for level (after the wrap rule), or nullptr when its rows or template
    // are missing (logged).
    std::unique_ptr<LevelCtrlView> GetView(int level);
    void OnStateChange(LevelState state);
    void LoadGuideInfo();

    bool CanShowGuide(GameGuideType type) override;
    void GetMoveInfo(GameGuideType type, glm::vec3& startPos, glm::vec3& endPos,
                     float& time) override;
    void GetStartPos(GameGuideType type, glm::vec3& pressPos) override;

    // needCount stars (coins) fly from startPos into the jar, 0.1 s apart; nothing below 1.
    void ShowStartEffect(const glm::vec3& startPos, int needCount);
    void ShowCoinEffect(const glm::vec3& startPos, int needCount);
    // The level-end star rain: StarCount minus the stars already in the jar.
    void ShowRewardStar();
    // Stops the rain if it runs and shows "00:00" on the main window's clock.
    void StopStarEffect();
    // Opens the settlement window of a won level.
    void OpenSettlement();

    eng::Transform* transF() const;
    LevelCtrlView* levelComponent() const { return levelComponent_.get(); }
    FloorCtrlView* floorCtrlView() const { return floorCtrlView_.get(); }
    BaseJarCtrlView* JarCtrlView() const { return jarCtrlView_.get(); }
    bool isInit = false;
    LevelInfoData* levelInfo = nullptr;
    LevelDesignData* levelDesignData = nullptr;
    float flyTime = 1.0f;
    bool IsRaining() const;

    // Tests: forgets the scene objects and views (their scene is going away) so Init can run again.
    void ResetForTests();

private:
    void FlyIntoJar(const glm::vec3& startPos, int needCount, CurrencyType currency);
    eng::Routine StarFlyEffect(int needCount);
    void SetTimeLabel(int seconds);
    // Destroys the hidden level views and their scene objects.
    void DestroyCleared();
    // In the frames after a level is shown, a step a frame: files in the pool an idle copy of the
    // next level's cabinet and of the shown one's (for a restart), makes the begin window, and
    // files the next level's items with their vanish effects, so that the change itself only
    // takes copies and fills them.
    eng::Routine PrepareNextChange();

    eng::WeakRef<eng::GameObject> holder_;
    std::unique_ptr<LevelCtrlView> levelComponent_;
    std::unique_ptr<FloorCtrlView> floorCtrlView_;
    std::shared_ptr<BaseJarCtrlView> jarCtrlView_;
    std::shared_ptr<ILevelPresenter> presenter_;
    UnregisterList handles_;
    eng::RoutineOwner owner_;
    eng::RoutineHandle rainHandle_;
    // Hidden level views of earlier levels; kept so their scene objects stay with their wrappers
    // until a moment after the change (see kClearedViewLifetime).
    std::vector<std::unique_ptr<LevelCtrlView>> cleared_;
    eng::RoutineHandle clearedHandle_;
    eng::RoutineHandle prepareHandle_;
};
