// The reward tutorial's steps. The finger is placed through the interface frame as the drawer's
// glint appears on screen, so it lands on the drawer whatever the camera.
#include "game/guide/TutorialMgr.h"

#include <any>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/core/LogTool.h"
#include "game/core/Send.h"
#include "game/level/BoxInfo.h"
#include "game/progress/LevelDesignData.h"
#include "game/progress/StorageIntData.h"
#include "game/ui/MainWindow.h"
#include "game/util/EMath.h"
#include "game/util/ObjectPool.h"

// Moves a step counter forward and keeps one pooled finger in line with it. NextTutorial drives
// the cycle: ClearTutorial returns the finger, SetTutorialID changes and broadcasts the step, and
// CheckTutorial places a finger when the new step is a Click step. Init and SetTutorialID write
// the integer and enum forms of the step together, while the TutorialID setter touches only the
// integer and its stored copy.
void TutorialMgr::TutorialID(int value) {
    m_tutorialID = value;
    App::Instance().GetUtility<StorageIntData>().SetLocalValue(TUTORIAL_ID_KEY, value);
}

void TutorialMgr::Init() {
    if (eng::GameObject* finger = objUI.Get()) ObjectPool::Instance().Recycle(finger, true);
    objUI = nullptr;
    m_tutorialID = 0;
    curTutorialType = TutorialType::Wait_1;
}

bool TutorialMgr::IsClick(TutorialType type) {
    return type == TutorialType::Click_1 || type == TutorialType::Click_2 ||
           type == TutorialType::Click_3;
}

// A stale or repeated call is ignored: with the counter at 2, finishing Click_1 (value 1) changes
// nothing.
void TutorialMgr::NextTutorial(TutorialType curType, bool Memory) {
    // End is the last step: nothing moves past it.
    if (curType == TutorialType::End || static_cast<int>(curType) != m_tutorialID) return;
    // Runs before the step changes because it tests the current one; once Click_1 had become
    // Wait_2 it would return early and leave the finger out.
    ClearTutorial();
    SetTutorialID(m_tutorialID + 1, Memory);
    CheckTutorial();
}

void TutorialMgr::SetTutorialID(int index, bool Memory) {
    if (Memory) TutorialID(index);
    else m_tutorialID = index;
    curTutorialType = static_cast<TutorialType>(index);
    // Sent after both fields are set, since TutorialProxy reads curTutorialType instead of the
    // message argument.
    Send::SendMsg(SendType::CheckTutorial, {std::any(curTutorialType)});
}

void TutorialMgr::CheckTutorial() {
    if (!IsClick(curTutorialType)) return;
    MainWindow* main = MainWindow::Instance();
    // A finger already held is reused, so another call within the same step only moves it.
    if (!objUI) {
        if (!main) return;
        LogTool::Log(*this, "In");
        eng::GameObject* finger =
            ObjectPool::Instance().Get("UI", "Finger_UI", &main->gameObject().transform(), true);
        if (!finger) return;
        finger->transform().SetLocalScale(glm::vec3(0.5f));
        objUI = finger;
    }
    const auto& special = App::Instance().GetModel<LevelDesignData>().specialBoxInfo;
    eng::Camera* camera = eng::Camera::Main();
    if (!special || !camera || !rewardPointOf) return;
    if (const std::optional<glm::vec3> glint = rewardPointOf(special->BoxIndex))
        objUI.Get()->transform().SetPosition(EMath::WorldPosToUI(*glint, *camera));
}

void TutorialMgr::ClearTutorial() {
    if (!IsClick(curTutorialType) || !objUI) return;
    LogTool::Log(*this, "Out");
    ObjectPool::Instance().Recycle(objUI.Get(), true);
    objUI = nullptr;
}
