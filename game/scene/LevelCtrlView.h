// The controller of one level's 3D scene: wraps the drawers of a level template, makes one item
// view per model item, turns touches into a drag and a Command_MoveItem, and turns the rules'
// event records into timed drawer and item animations. Built by LoadMgr, used for one level load.
// Relies on the container (models, commands, events), CoDelegator routines and the main camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/physics/Plane.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/core/App.h"
#include "game/core/CommandArgs.h"
#include "game/core/EventRecords.h"
#include "game/core/ICanUpdate.h"
#include "game/core/ILogInterface.h"
#include "game/core/ItemPosInfo.h"
#include "game/core/MoveItemArg.h"
#include "game/core/TouchEvent.h"
#include "game/core/UnregisterHandle.h"
#include "game/level/LevelTypes.h"
#include "game/scene/ItemCtrlView.h"
#include "game/scene/SceneBusy.h"
#include "game/scene/SceneTypes.h"

class BaseBoxCtrlView;
class BoxCtrlView;
class OneBoxCtrlView;
class BoxInfo;
class LevelInfoData;
class LevelDesignData;

class LevelCtrlView : public ICanUpdate, public ILogInterface, protected AppAccess {
public:
    // Wraps the template's direct children "DrawerShow", "DrawerShowOne" and "Drawer" in that
    // order, computes MidPos and adds itself to BattleMgr's update list.
    LevelCtrlView(eng::GameObject& instance, int id);
    ~LevelCtrlView() override;
    LevelCtrlView(const LevelCtrlView&) = delete;
    LevelCtrlView& operator=(const LevelCtrlView&) = delete;

    // Registers the listeners (handles in registerEventList), loads the drawers, places the items
    // and shows the template.
    void LoadData();
    // Releases every listener, clears the drawers and hides the template; item views go with it.
    void ClearData();

    virtual void OnUpdate() override;
    virtual void InitBoxInfo();
    virtual void ClearBoxInfo();
    // Marks the level busy (MagicState ShowMagic) for waitTime seconds.
    virtual void MagicUse(float waitTime);
    // Rebuilds every item view from the model.
    virtual void ShowSortEffect();

    void InitItemPos();
    std::shared_ptr<ItemCtrlView> GetItemView(int itemID);
    // The view standing at the slot (all four fields equal), or nullptr.
    std::shared_ptr<ItemCtrlView> GetItemComponent(const ItemPosInfo& itemPosInfo) const;
    // The front slot of the first drawer (index order) whose slot area holds pos; EmptyPosInfo
    // when none. Collectors are never drop targets.
    ItemPosInfo GetLevelPosInfoByPos(const glm::vec3& pos) const;
    void MagicFinish();

    // Event handlers (public so tests can drive a handler alone).
    void OnEvent_TouchEvent(const TouchEvent& e);
    void OnEvent_ItemPosChange(const ItemPosChangeArg& e);
    void OnEvent_RefreshPos(const RefreshItemArg& e);
    void OnEvent_RefreshSpecialPos(const RefreshSpecialArg& e);
    void OnEvent_RemoveItemInfo(const RemoveItemInfo& e);
    void OnEvent_ChangeItemInfo(const ChangeItemInfo& e);
    void OnEvent_SortItem(const SortItem& e);
    void OnEvent_OneBoxCountChange(const OneBoxCountChange& e);
    void OnStateChange(LevelState state);

    int ID = 0;
    ItemState itemState = ItemState::None;
    LevelInfoData* data = nullptr;
    LevelDesignData* levelDesignData = nullptr;
    std::vector<std::shared_ptr<BoxCtrlView>> boxComponents;
    std::vector<std::shared_ptr<OneBoxCtrlView>> oneBoxComponents;
    std::vector<std::shared_ptr<BaseBoxCtrlView>> baseBoxComponents;
    std::vector<std::shared_ptr<BaseBoxCtrlView>> boxAll;
    glm::vec3 distancePos{0.0f};
    eng::Plane touchPlane;
    std::shared_ptr<ItemCtrlView> touchItem;
    std::shared_ptr<BoxInfo> touchBoxInfo;
    std::string touchTag;
    UnregisterList registerEventList;
    std::vector<std::shared_ptr<ItemCtrlView>> itemComponentList;
    glm::vec3 MidPos{0.0f};
    bool isSpecialShow = false;

    eng::GameObject* Root() const { return root_.Get(); }
    // Whether a sort-all animation is running.
    bool IsSorting() const;
    // How deep into the cabinet (largest z, away from the camera) a held item at height heldY may
    // be dragged: -5, or deeper where a drawer's drop area needs it, so every slot takes a drop.
    float DragLimitZ(float heldY) const;

private:
    void RefreshAllItem(const MoveItemList& moveItemList);
    // One follow-up move of a list: the drawer or collector and the item's timings.
    void AnimateMove(ItemCtrlView& view, const MoveItemArg& entry, bool afterRemoval);
    void OnPress(const TouchEvent& e);
    void OnDrag(const TouchEvent& e);
    void OnRelease();
    void DropHeldItem();
    void PressDrawerObject();
    std::shared_ptr<BoxCtrlView> FirstRewardDrawer(bool includeProp) const;
    std::shared_ptr<BaseBoxCtrlView> ParentOf(const ItemPosInfo& pos) const;
    eng::RoutineHandle Run(eng::Routine routine, std::string name);

    eng::Routine CheckLevelState();
    eng::Routine CoMagicUse(float waitTime);
    eng::Routine CoSortItem();
    eng::Routine CoCloseRebuildOpen();
    eng::Routine CoRefreshSpecial(MoveItemList moveItemList);
    eng::Routine CoShowMagic(ShowMagicResult result);
    eng::Routine CoOpenAllBoxes();
    eng::Routine CoRemoveGroups();
    // One use of the change prop: the items still to change, and its hold on the busy flag.
    struct ChangeShow {
        int left = 0;
        SceneBusy::Hold busy;
    };
    eng::Routine CoChangeItem(std::shared_ptr<ItemCtrlView> view, int changeItemID,
                              std::shared_ptr<ChangeShow> show);
    void ChangedOne(ChangeShow& show);
    void SwapChangedView(const std::shared_ptr<ItemCtrlView>& view, int changeItemID);

    eng::WeakRef<eng::GameObject> root_;
    eng::RoutineOwner owner_;
    eng::RoutineHandle sortRoutine_;
    SceneBusy busy_;
    float dragLimitZ_ = 0.0f;  // DragLimitZ of the item held now
};
