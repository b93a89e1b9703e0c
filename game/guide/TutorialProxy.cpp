// Hints follow the tutorial's step whether they were made before or after it changed.
#include "game/guide/TutorialProxy.h"

#include "game/core/Send.h"
#include "game/guide/TutorialMgr.h"

// Shows or hides one child by comparing its authored step with TutorialMgr's current step. Awake
// applies the present state once, then each CheckTutorial message repeats the comparison until
// OnDestroy unregisters.
void TutorialProxy::Awake() {
    eng::GameObject& self = gameObject();
    if (self.ChildCount() > 0) go = &self.GetChild(0);
    if (eng::GameObject* child = go.Get()) child->SetActive(false);
    Refresh();
    Send::RegisterMsg(SendType::CheckTutorial, BroadcastCallBack(this, &TutorialProxy::OnCheckTutorial));
    listening_ = true;
}

void TutorialProxy::OnDestroy() {
    // The callback is rebuilt from the same object and method that Awake registered; the flag
    // skips this if Awake never ran.
    if (listening_)
        Send::UnregisterMsg(SendType::CheckTutorial,
                            BroadcastCallBack(this, &TutorialProxy::OnCheckTutorial));
    listening_ = false;
}

void TutorialProxy::OnCheckTutorial(const SendArgs&) {
    Refresh();
}

void TutorialProxy::Refresh() {
    if (eng::GameObject* child = go.Get())
        child->SetActive(TutorialMgr::Instance().curTutorialType == tutorialType);
}
