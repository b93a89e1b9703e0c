// The reward tutorial: for the first three rewards shown on drawers in a run, a finger over the
// drawer showing it until the reward is collected or hidden. A step counter (TutorialType) that
// starts at Wait_1 every launch, is stored as the plain integer "TutorialID" on every step and
// sends CheckTutorial on the message bus with each new step. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"
#include "game/guide/GuideTypes.h"

class TutorialMgr : public Singleton<TutorialMgr>, public ILogInterface {
public:
    static constexpr std::string_view TUTORIAL_ID_KEY = "TutorialID";

    int m_tutorialID = 0;
    TutorialType curTutorialType = TutorialType::Wait_1;
    // The finger while a Click step shows it.
    eng::WeakRef<eng::GameObject> objUI;

    // Where the reward glint of drawer `boxIndex` is, in the world; installed by the level scene
    // (nothing when there is no such drawer).
    std::function<std::optional<glm::vec3>(int boxIndex)> rewardPointOf;

    // The property: reading gives m_tutorialID; writing sets it and stores it under "TutorialID".
    int TutorialID() const { return m_tutorialID; }
    void TutorialID(int value);

    // Every launch starts at Wait_1; the stored copy is not read back.
    void Init();
    // Advances past curType when it is the current step: the finger of a Click step goes, the next
    // step is set (stored with Memory) and announced, and a Click step's finger is placed.
    void NextTutorial(TutorialType curType, bool Memory);
    void SetTutorialID(int index, bool Memory);
    // In a Click step: the finger over the reward glint of the drawer showing the reward.
    void CheckTutorial();
    // In a Click step: the finger back to the pool.
    void ClearTutorial();

private:
    static bool IsClick(TutorialType type);
};
