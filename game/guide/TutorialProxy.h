// An authored hint that belongs to one step of the reward tutorial: its first child shows exactly
// while TutorialMgr is at that step. Listens to CheckTutorial on the message bus from its creation
// to its destruction.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/BroadcastCallBack.h"
#include "game/guide/GuideTypes.h"

class TutorialProxy : public eng::Component {
public:
    TutorialType tutorialType = TutorialType::Wait_1;  // authored ("tutorialType": "Click_1")
    eng::WeakRef<eng::GameObject> go;                   // the first child

    // Shows the child when the tutorial is at tutorialType, hides it otherwise.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCheckTutorial(const SendArgs& args);
    bool listening_ = false;
};
