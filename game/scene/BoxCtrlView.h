// A playable drawer ("DrawerShow" of a level template): its items stand on the slot anchors of
// "Drawer/drawer"; shows the lock with its chains and counter, the coin, star or prop reward and
// the key flight of an unlock step. Reads BoxInfo (shared with the level model) and the progress
// model; owned (shared) by the level controller.
#pragma once

#include <array>
#include <memory>

#include "engine/input/EventTrigger.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/BoxInfo.h"
#include "game/progress/CurrencyType.h"
#include "game/scene/BaseBoxCtrlView.h"
#include "game/scene/BoxLockProxy.h"
#include "game/scene/ParticleSystemProxy.h"
#include "game/tables/PropState.h"

class BoxCtrlView : public BaseBoxCtrlView {
public:
    // Item holder "Drawer/drawer", slot anchors its "Pos" children; lock group shown, rewards
    // hidden.
    explicit BoxCtrlView(eng::GameObject& root);
    ~BoxCtrlView() override;

    static constexpr float flyTime = 1.0f;
    static constexpr float scaleTime = 0.35f;

    // Binds the drawer to its model for one level: theme, lock display, press targets.
    void LoadData(std::shared_ptr<BoxInfo> info);
    // Hide() and removes the press handlers LoadData added.
    void ClearData();

    // Nothing while locked or already in that state; a finished close hides a shown reward
    // unless both reward flags are set.
    void OpenBox(bool value) override;
    void CloseOpenBox(float waitTime) override;
    // Re-shows the drawer with its reward (showSpecial) at the closed point; only records the
    // flag while a close-reopen runs, and does nothing when the flag is unchanged.
    void CloseOpenBox(float waitTime, bool showSpecial);

    // Slot under a dragged item at world position `pos` as seen from the camera, or -1.
    int GetItemIndex(const glm::vec3& pos) const;

    void ShowSpecial(CurrencyType type);
    void ShowSpecial(PropState state);
    void HideSpecial();
    // Hides the shown reward's pieces from the last to the first over maxTime seconds.
    eng::Routine CoShowSpecialRemove(float maxTime);

    void ShowLeftUnlock(int count);
    eng::Routine CoShowLeftUnlock(int count);
    // The key flies from BoxInfo.UnlockStartPos to the unlock effect over `time` seconds.
    void ShowFlyFx(float time);
    void itemScale(eng::Transform& t);

    const std::shared_ptr<BoxInfo>& boxInfo() const { return boxInfo_; }
    // World position of the moving part (reward flights start here) and of the prop object.
    glm::vec3 DrawerPosition() const;
    glm::vec3 PropPosition() const;
    // The tip glint, which the reward tutorial points at.
    ParticleSystemProxy& TipEffect() { return particleSystemProxy; }
    bool IsLockTargetShown() const;

    CurrencyType currencyType = CurrencyType::Star;
    bool isShowSpecial = false;

private:
    void RefreshLockTarget();

    std::shared_ptr<BoxInfo> boxInfo_;
    std::array<eng::WeakRef<eng::GameObject>, 3> UnlockShowList;          // chain1, chain2, lock1
    std::array<eng::WeakRef<eng::ParticleSystem>, 3> UnlockParticleList;  // chainBroken1, 2, Unlock
    eng::WeakRef<eng::Animator> aniLock;
    eng::WeakRef<eng::Text> lb_leftCount;
    eng::WeakRef<eng::Transform> transSpecalLock, transCoin, transStar, transProp;
    eng::WeakRef<eng::Image> imgProp;
    ParticleSystemProxy particleSystemProxy;
    std::vector<eng::WeakRef<eng::Transform>> transCoins, transStars;
    struct PressTarget {
        eng::WeakRef<eng::EventTrigger> trigger;
        eng::WeakRef<BoxLockProxy> proxy;
        eng::EventTrigger::ListenerId listener{};
        bool bound = false;
    };
    std::array<PressTarget, 4> pressTargets_;
    UnregisterList unlockHandles_;
    eng::SequenceHandle lockScale_;
};
