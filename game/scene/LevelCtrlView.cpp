// The level controller. Sections: [build] [load and clear] [items] [touch] [moves] [props]
// [boosters] [end of move]. Every handler runs after the model changed; the timings below only
// catch the scene up with it (drawer close 0.2 s, shut 0.3 s, open 0.2 s).
#include "game/scene/LevelCtrlView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ads/ADMgr.h"
#include "game/core/BattleMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/CommandArgs.h"
#include "game/core/LogTool.h"
#include "game/guide/GameGuideData.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BaseBoxCtrlView.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/BoxLockProxy.h"
#include "game/scene/ItemViewProxy.h"
#include "game/scene/LoadMgr.h"
#include "game/scene/OneBoxCtrlView.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ObjectPool.h"
#include "game/util/SoundMgr.h"

namespace {

// Height of the level plane a held item is dragged over. The constructor puts touchPlane through
// it and OnPress works out the held height from it, so both must use this same value.
constexpr float kDragPlaneHeight = 3.5f;
// Default largest z a dragged item may reach. DragLimitZ can raise this for a level whose drop
// areas need it, but never lowers it.
constexpr float kMaxDragZ = -5.0f;

// May be null, so every caller tests the result before using it.
MainWindow* HUD() {
    return MainWindow::Instance();
}

// The reward window shows what the pressed drawer pays: the currency the rules drew for special
// drawers, or the drawer's own prop.
void OpenRewardWindow(const std::shared_ptr<BoxInfo>& box, bool isCurrency) {
    RewardWindow* window = RewardWindow::Instance();
    if (!window) return;
    // Both ways pass the drawer along, but the reward comes from different places: the currency
    // from the level's design data, the prop from the drawer itself.
    if (isCurrency)
        window->OpenThis(App::Instance().GetModel<LevelDesignData>().specialCurrency, box);
    else
        window->OpenThis(box->propState(), box);
}

// The advertisement for a locked drawer unlocks it, unless the level it belongs to has gone by the
// time the reward arrives.
void RequestUnlockAd(const std::shared_ptr<BoxInfo>& box) {
    // The callback holds the drawer weakly, so an advertisement still waiting does not keep the
    // data of an old level alive.
    std::weak_ptr<BoxInfo> target = box;
    ADMgr::Instance().ShowRewardAD("UnLockDrawer", [target] {
        const std::shared_ptr<BoxInfo> unlocked = target.lock();
        if (!unlocked) return;
        App& app = App::Instance();
        // Being alive is not enough, as something else may still hold an old drawer. It must also
        // be in the current level's list before the unlock command is sent.
        const auto& boxes = app.GetModel<LevelInfoData>().BoxInfoList;
        if (std::find(boxes.begin(), boxes.end(), unlocked) == boxes.end()) return;
        app.SendCommand<Command_UnlockBoxInfo>(UnlockBoxInfo{unlocked});
    });
}

}  // namespace

// [build] ---------------------------------------------------------------------------------------

LevelCtrlView::LevelCtrlView(eng::GameObject& instance, int id) : ID(id), root_(&instance) {
    BattleMgr::Instance().Add(*this);
    glm::vec3 sum(0.0f);
    // Child order gives the drawers their numbers. The n-th "DrawerShow" is boxComponents[n] and
    // is paired with BoxInfoList[n], and the "DrawerShowOne" children pair with OneBoxInfoList the
    // same way. Reordering the children in the prefab would attach the wrong data.
    for (const auto& child : instance.Children()) {
        eng::GameObject& go = *child;
        std::shared_ptr<BaseBoxCtrlView> wrapped;
        if (go.Name() == "DrawerShow") {
            auto box = std::make_shared<BoxCtrlView>(go);
            boxComponents.push_back(box);
            wrapped = box;
        } else if (go.Name() == "DrawerShowOne") {
            auto oneBox = std::make_shared<OneBoxCtrlView>(go);
            oneBoxComponents.push_back(oneBox);
            wrapped = oneBox;
        } else if (go.Name() == "Drawer") {
            wrapped = std::make_shared<BaseBoxCtrlView>(go);
            baseBoxComponents.push_back(wrapped);
        } else {
            // Children with any other name are no drawers: they stay out of boxAll and do not
            // shift the middle point.
            continue;
        }
        boxAll.push_back(wrapped);
        sum += go.transform().Position();
    }
    // The mean of the drawer positions, later the gathering point of removed items. Drawers at x =
    // -2, 0 and 5 give x = 1. The test avoids a division by zero when the instance has no drawers.
    if (!boxAll.empty()) MidPos = sum / static_cast<float>(boxAll.size());
    touchPlane = eng::Plane(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, kDragPlaneHeight, 0.0f));
}

LevelCtrlView::~LevelCtrlView() {
    // The registered handlers capture this, so they must be gone before the object is.
    registerEventList.UnregisterAll();
}

// [load and clear] ------------------------------------------------------------------------------

void LevelCtrlView::LoadData() {
    // The model pointers are set before anything is registered, because the handlers read them.
    data = &GetModel<LevelInfoData>();
    busy_.Attach(*data);
    levelDesignData = &GetModel<LevelDesignData>();
    registerEventList.Add(
        RegisterEvent<TouchEvent>([this](const TouchEvent& e) { OnEvent_TouchEvent(e); }));
    registerEventList.Add(RegisterEvent<ItemPosChangeArg>(
        [this](const ItemPosChangeArg& e) { OnEvent_ItemPosChange(e); }));
    registerEventList.Add(
        RegisterEvent<RefreshItemArg>([this](const RefreshItemArg& e) { OnEvent_RefreshPos(e); }));
    registerEventList.Add(RegisterEvent<RefreshSpecialArg>(
        [this](const RefreshSpecialArg& e) { OnEvent_RefreshSpecialPos(e); }));
    registerEventList.Add(RegisterEvent<RemoveItemInfo>(
        [this](const RemoveItemInfo& e) { OnEvent_RemoveItemInfo(e); }));
    registerEventList.Add(RegisterEvent<ChangeItemInfo>(
        [this](const ChangeItemInfo& e) { OnEvent_ChangeItemInfo(e); }));
    registerEventList.Add(
        RegisterEvent<SortItem>([this](const SortItem& e) { OnEvent_SortItem(e); }));
    registerEventList.Add(RegisterEvent<OneBoxCountChange>(
        [this](const OneBoxCountChange& e) { OnEvent_OneBoxCountChange(e); }));
    registerEventList.Add(data->State.Register([this](LevelState state) { OnStateChange(state); }));
    // Drawers get their data before the items are built, since InitItemPos hands each item the
    // drawer it stands in. The root is switched on last, when everything is in its place.
    InitBoxInfo();
    InitItemPos();
    itemState = ItemState::InUse;
    if (eng::GameObject* root = root_.Get()) root->SetActive(true);
}

void LevelCtrlView::ClearData() {
    // Events go first, so no handler can run on a level that is half taken down.
    registerEventList.UnregisterAll();
    ClearBoxInfo();
    itemState = ItemState::None;
    busy_.Detach();
    touchItem.reset();
    touchBoxInfo.reset();
    // A sort still waiting would otherwise wake up later and rebuild the items of a level that has
    // been cleared.
    if (sortRoutine_) {
        CoDelegator::Stop(sortRoutine_);
        sortRoutine_ = {};
    }
    if (eng::GameObject* root = root_.Get()) root->SetActive(false);
}

void LevelCtrlView::InitBoxInfo() {
    // Paired by index up to the shorter of the two lists: with five drawer objects and four infos,
    // the fifth object gets no data.
    for (std::size_t i = 0; i < boxComponents.size() && i < data->BoxInfoList.size(); ++i)
        boxComponents[i]->LoadData(data->BoxInfoList[i]);
    for (std::size_t i = 0; i < oneBoxComponents.size() && i < data->OneBoxInfoList.size(); ++i)
        oneBoxComponents[i]->LoadData(data->OneBoxInfoList[i]);
    // Plain drawers have no info in the model, so they are set up without any.
    for (const auto& box : baseBoxComponents) box->SetData();
}

void LevelCtrlView::ClearBoxInfo() {
    for (const auto& box : boxComponents) box->ClearData();
    for (const auto& oneBox : oneBoxComponents) oneBox->ClearData();
}

// [items] ---------------------------------------------------------------------------------------

void LevelCtrlView::InitItemPos() {
    const int boxCount = static_cast<int>(std::min(data->BoxInfoList.size(), boxComponents.size()));
    for (int i = 0; i < boxCount; ++i) {
        // Three slots side by side in every layer. A position reads drawer, slot, layer,
        // collector, and a collector of -1 marks an ordinary drawer: {2, 1, 0, -1} is slot 1 of
        // the front layer in drawer 2.
        for (int k = 0; k < 3; ++k) {
            for (int l = 0; l < data->BoxHierarchy; ++l) {
                const ItemPosInfo pos{i, k, l, -1};
                const int itemID = data->GetItemID(pos);
                // An id of zero or below is an empty slot and gets no view.
                if (itemID <= 0) continue;
                auto view = GetItemView(itemID);
                if (!view) continue;
                view->SetItemID(itemID);
                view->SetPosInfo(pos, boxComponents[static_cast<std::size_t>(i)], true);
                // Only the two front layers are on show. With four layers, layers 0 and 1 are
                // active, while 2 and 3 are built but switched off.
                view->gameObject()->SetActive(l < 2);
                itemComponentList.push_back(view);
            }
        }
    }
    // Without a level row the depth is 0 and the collectors get no items.
    const int depth = data->Config ? data->Config->OneBoxHirerarchy : 0;
    const int oneBoxCount =
        static_cast<int>(std::min(data->OneBoxInfoList.size(), oneBoxComponents.size()));
    for (int i = 0; i < oneBoxCount; ++i) {
        for (int l = 0; l < depth; ++l) {
            // A collector position leaves drawer and slot at -1 and uses only the layer and the
            // collector's own index. ParentOf tells the two kinds apart by that last field.
            const ItemPosInfo pos{-1, -1, l, i};
            const int itemID = data->GetItemID(pos);
            if (itemID == 0) continue;
            auto view = GetItemView(itemID);
            if (!view) continue;
            view->SetItemID(itemID);
            view->SetPosInfo(pos, oneBoxComponents[static_cast<std::size_t>(i)], true);
            view->gameObject()->SetActive(l < 2);
            itemComponentList.push_back(view);
        }
    }
}

// Returns null when the item has no prefab row or the pool gives no object, and callers then leave
// the item out. The view comes back loaded, but its id and position are still the caller's to set,
// and so is adding it to itemComponentList.
std::shared_ptr<ItemCtrlView> LevelCtrlView::GetItemView(int itemID) {
    const auto row = RefItemPrefabConfig::GetRef(itemID);
    if (!row) return nullptr;
    eng::GameObject* instance = ObjectPool::Instance().Get(row->PrefabPath, row->Name, false);
    if (!instance) return nullptr;
    auto view = ItemCtrlView::Create(*instance);
    view->LoadData();
    return view;
}

std::shared_ptr<ItemCtrlView> LevelCtrlView::GetItemComponent(
    const ItemPosInfo& itemPosInfo) const {
    // Views are found by the position they hold at this moment, and the first match wins. Moves
    // must therefore be applied in list order: a view put on a position that another still holds
    // could hide one of the two from the next lookup.
    for (const auto& view : itemComponentList)
        if (view->itemPosInfo == itemPosInfo) return view;
    return nullptr;
}

ItemPosInfo LevelCtrlView::GetLevelPosInfoByPos(const glm::vec3& pos) const {
    for (std::size_t i = 0; i < boxComponents.size(); ++i) {
        const int slot = boxComponents[i]->GetItemIndex(pos);
        // The layer is fixed at 0, since a drop lands in the front. The first drawer that claims
        // the point wins, and a negative slot means the point is outside that drawer.
        if (slot >= 0) return ItemPosInfo{static_cast<int>(i), slot, 0, -1};
    }
    return ItemPosInfo::EmptyPosInfo;
}

std::shared_ptr<BaseBoxCtrlView> LevelCtrlView::ParentOf(const ItemPosInfo& pos) const {
    // The collector index decides which list is used. An index outside its list gives null, which
    // AnimateMove takes as a reason to leave the item alone.
    if (pos.oneBoxIndex != -1) {
        if (pos.oneBoxIndex >= 0 &&
            static_cast<std::size_t>(pos.oneBoxIndex) < oneBoxComponents.size())
            return oneBoxComponents[static_cast<std::size_t>(pos.oneBoxIndex)];
        return nullptr;
    }
    if (pos.boxIndex >= 0 && static_cast<std::size_t>(pos.boxIndex) < boxComponents.size())
        return boxComponents[static_cast<std::size_t>(pos.boxIndex)];
    return nullptr;
}

eng::RoutineHandle LevelCtrlView::Run(eng::Routine routine, std::string name) {
    // The level's routines are started through here so that each one carries the lifetime of
    // owner_.
    return CoDelegator::Start(std::move(routine), std::move(name), owner_.Lifetime());
}

// [touch] ---------------------------------------------------------------------------------------

void LevelCtrlView::OnEvent_TouchEvent(const TouchEvent& e) {
    // Touches count only while the level is in play. The test for null covers events before
    // LoadData.
    if (!data || data->State.Value() != LevelState::Play) return;
    switch (e.touchState) {
        case TouchState::EtrDown:
            OnPress(e);
            break;
        case TouchState::UIDrag:
            OnDrag(e);
            break;
        case TouchState::UIUp:
            OnRelease();
            break;
        default:
            break;
    }
}

void LevelCtrlView::OnPress(const TouchEvent& e) {
    if (!e.baseEventData) return;
    const eng::RaycastResult& hit = e.baseEventData->pointerCurrentRaycast;
    eng::GameObject* object = hit.gameObject.Get();
    if (!object) return;
    // Kept until the release, where PressDrawerObject decides by this tag what the press was meant
    // for.
    touchTag = object->Tag();
    // These objects react on release, so the press only remembers which drawer they belong to.
    if (touchTag == "Lock" || touchTag == "Coin" || touchTag == "Star" || touchTag == "Prop") {
        if (auto* proxy = object->GetComponent<BoxLockProxy>()) touchBoxInfo = proxy->boxInfo;
        return;
    }
    auto* proxy = object->GetComponent<ItemViewProxy>();
    if (!proxy) return;
    std::shared_ptr<ItemCtrlView> item = proxy->view.lock();
    // IsReadyRecycle is set on items a prop is about to change. Picking one up would leave the
    // player holding a view that is being replaced.
    if (!item || item->IsReadyRecycle) return;
    const ItemPosInfo& pos = item->itemPosInfo;
    if (pos.oneBoxIndex == -1 && pos.boxIndex >= 0 &&
        static_cast<std::size_t>(pos.boxIndex) < data->BoxInfoList.size()) {
        const auto& box = data->BoxInfoList[static_cast<std::size_t>(pos.boxIndex)];
        // Items in a drawer that is still locked cannot be lifted.
        if (box->LeftUnlockCount.Value() > 0) {
            touchBoxInfo = box;
            return;
        }
    }
    // Only the front layer can be picked up; a visible item in layer 1 stays where it is.
    if (pos.layerIndex != 0) return;
    // Checked before touchItem is set, so a failure here leaves no item half picked up.
    eng::Camera* camera = eng::Camera::Main();
    eng::GameObject* root = root_.Get();
    if (!camera || !root) return;
    touchItem = item;
    item->StopMoving();
    SoundMgr::Instance().PlaySound("pick");
    item->gameObject()->SetParent(root, true);
    const glm::vec3 hitPoint = hit.worldPosition;
    // Offset from the touched point to the item's origin, added again on each drag so the item
    // does not jump to the finger. With the origin at (1, 2, -6) and the hit at (1.2, 2.3, -5.5),
    // it is (-0.2, -0.3, -0.5).
    distancePos = item->gameObject()->transform().Position() - hitPoint;
    const glm::vec3 c = camera->transform().Position();
    const glm::vec3 d = glm::normalize(hitPoint - c);
    // The item is lifted one unit towards the camera along the line of sight, so it stays under
    // the finger: a hit 10 units away puts the touched point at 9.
    const float distance = glm::length(hitPoint - c) - 1.0f;
    item->gameObject()->transform().SetPosition(c + d * distance + distancePos);
    // On the drag plane the item's origin sits at 3.5 plus the offset's y, for example 3.2 with an
    // offset of -0.3. The limit depends on that height, so it is worked out anew for each pick-up.
    dragLimitZ_ = DragLimitZ(kDragPlaneHeight + distancePos.y);
}

float LevelCtrlView::DragLimitZ(float heldY) const {
    // The drawers' hit test shifts the held item p along the camera-to-anchor direction d by its
    // height over the anchor, q = p + d * (p.y - anchor.y); a drop area of a back row that needs
    // p deeper than -5 would never take a drop, so the limit gives way to it.
    float limit = kMaxDragZ;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return limit;
    const glm::vec3 c = camera->Position();
    for (const auto& box : boxComponents) {
        for (const auto& anchorRef : box->ItemSetList) {
            const eng::Transform* anchor = anchorRef.Get();
            const auto* area = anchor ? anchor->gameObject().GetComponent<eng::BoxCollider>() : nullptr;
            if (!area) continue;
            const glm::vec3 a = anchor->Position();
            // Normalising a zero vector gives no usable direction, so an anchor exactly at the
            // camera is passed over.
            if (glm::length(a - c) <= 0.0f) continue;
            const glm::vec3 d = glm::normalize(a - c);
            // Solves q.z = area max z for p.z, which is the largest z that still hits this area.
            // With max z -3, d.z 0.5, heldY 3.2 and the anchor at y 1.2, it is -3 - 0.5 * 2 = -4,
            // so the limit rises from -5 to -4. Taking the maximum keeps the most generous limit
            // over all drawers.
            limit = std::max(limit, area->Bounds().max.z - d.z * (heldY - a.y));
        }
    }
    return limit;
}

void LevelCtrlView::OnDrag(const TouchEvent& e) {
    if (!touchItem || !e.baseEventData) return;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    const eng::Ray ray = camera->ScreenPointToRay(e.baseEventData->position);
    const auto distance = touchPlane.Raycast(ray);
    // When the ray misses the plane, the item stays where the last drag left it.
    if (!distance) return;
    glm::vec3 point = ray.GetPoint(*distance) + distancePos;
    // Only z is capped. With a limit of -4, a point at z = -2.5 is pulled back to -4, while one at
    // -7 is left as it is.
    point.z = std::min(point.z, dragLimitZ_);
    touchItem->gameObject()->transform().SetPosition(point);
}

void LevelCtrlView::OnRelease() {
    if (touchItem) DropHeldItem();
    PressDrawerObject();
}

void LevelCtrlView::DropHeldItem() {
    std::shared_ptr<ItemCtrlView> held = touchItem;
    // The drop is judged by where the item is, not by the pointer. OnUpdate uses the same lookup
    // for the outline, so the drawer that lights up is the one tested here.
    ItemPosInfo target = GetLevelPosInfoByPos(held->gameObject()->transform().Position());
    bool accepted = false;
    if (!target.IsEmpty() && static_cast<std::size_t>(target.boxIndex) < data->BoxInfoList.size()) {
        const BoxInfo& box = *data->BoxInfoList[static_cast<std::size_t>(target.boxIndex)];
        // A locked drawer, or one showing a currency or prop reward, takes no items, even when a
        // slot in it is free.
        if (box.LeftUnlockCount.Value() <= 0 && !box.isShowSpecial && !box.isShowProp) {
            // A taken slot falls back to the drawer's other front slots, nearest first.
            static constexpr int kNext[3][2] = {{1, 2}, {2, 0}, {1, 0}};
            // Picking an item up does not change the model, so its own slot still counts as taken.
            // Dropped back on slot 0 with slot 1 free, it moves to slot 1; with all three front
            // slots taken, the drop is refused.
            if (data->GetItemID(target) <= 0) {
                accepted = true;
            } else {
                for (int next : kNext[target.lieIndex]) {
                    const ItemPosInfo candidate{target.boxIndex, next, 0, -1};
                    if (data->GetItemID(candidate) <= 0) {
                        target = candidate;
                        accepted = true;
                        break;
                    }
                }
            }
        }
    }
    if (accepted) {
        MoveItemArg arg;
        arg.itemID = held->ItemID;
        arg.fromItemPosInfo = held->itemPosInfo;
        arg.toItemPosInfo = target;
        SendCommand<Command_MoveItem>(arg);
        // Cleared only after the command, so a handler that runs inside it, such as
        // OnEvent_ItemPosChange, still finds the held item to scale.
        touchItem.reset();
        return;
    }
    // Neither the model nor the item's itemPosInfo changed while it was held, so a refusal has
    // only the view to put right.
    held->ShowRefused();
    held->ShowScale(0.05f);
    SoundMgr::Instance().PlaySound("refuse");
    touchItem.reset();
}

void LevelCtrlView::PressDrawerObject() {
    if (!touchBoxInfo) return;
    std::shared_ptr<BoxInfo> box = touchBoxInfo;
    // A reward taken while the scene still catches up would start its show over another one.
    const bool busy = data->MagicState == LevelState::ShowMagic;
    // The lock is left out of this test: asking for an advertisement starts no reward show.
    if ((touchTag == "Coin" || touchTag == "Star" || touchTag == "Prop") && busy) {
        touchBoxInfo.reset();
        return;
    }
    if (touchTag == "Coin" || touchTag == "Star") {
        if (isSpecialShow || !box->isShowSpecial) return;
        OpenRewardWindow(box, true);
    } else if (touchTag == "Prop") {
        if (!box->isShowProp) return;
        OpenRewardWindow(box, false);
    } else if (touchTag == "Lock") {
        // A drawer the rules have unlocked stays shut behind its lock until its opening show;
        // an advertisement would buy nothing then.
        if (box->IsLocked()) RequestUnlockAd(box);
    }
    touchBoxInfo.reset();
}

// [moves] ---------------------------------------------------------------------------------------

void LevelCtrlView::OnEvent_ItemPosChange(const ItemPosChangeArg& e) {
    const MoveItemArg& first = e.firstMoveArg;
    // The model has already moved the item, but its view still carries the old position, so the
    // lookup goes by the source.
    auto view = GetItemComponent(first.fromItemPosInfo);
    if (!view) {
        LogTool::ErrLog(*this, "OnEvent_MoveItem itemComponent is null fromItemIndex:" +
                                   first.fromItemPosInfo.ToString() +
                                   " toItemIndex:" + first.toItemPosInfo.ToString());
        return;
    }
    view->SetPosInfo(first.toItemPosInfo, ParentOf(first.toItemPosInfo), false);
    view->MoveInitPos(0.0f);
    SoundMgr::Instance().PlaySound("drop");
    if (touchItem) touchItem->ShowScale(0.05f);
    // Runs after the moved view has its new position, because the entries that follow may name the
    // item by it, as when the move completes a triple.
    RefreshAllItem(e.moveItemList);
}

// Returns the first match in drawer order, or null when no drawer shows a reward. With includeProp
// false, drawers showing a prop are passed over.
std::shared_ptr<BoxCtrlView> LevelCtrlView::FirstRewardDrawer(bool includeProp) const {
    for (const auto& box : boxComponents) {
        const auto& info = box->boxInfo();
        if (info && (info->isShowSpecial || (includeProp && info->isShowProp))) return box;
    }
    return nullptr;
}

void LevelCtrlView::RefreshAllItem(const MoveItemList& moveItemList) {
    if (auto reward = FirstRewardDrawer(true)) {
        reward->CloseOpenBox(0.75f, true);
        LogTool::Log(*this, "moveItemComponentPos");
    }
    // Turns true at the first removal and stays so for the rest of the list. Later entries then
    // get the longer timing in AnimateMove, so the order of the list matters.
    bool removed = false;
    const int starCount = GetSystem<LevelSystem>().GetAddStarCount();
    for (const MoveItemArg& entry : *moveItemList) {
        auto view = GetItemComponent(entry.fromItemPosInfo);
        if (!view) {
            LogTool::ErrLog(*this, "moveItemComponent is not find fromItemPosInfo:" +
                                       entry.fromItemPosInfo.ToString());
            continue;
        }
        const ItemPosInfo& to = entry.toItemPosInfo;
        // An empty target means the item was merged away rather than moved.
        if (to.IsEmpty()) {
            removed = true;
            // Only the item from slot 0 carries the combo and the stars, so a triple shows them
            // once and not three times.
            if (entry.fromItemPosInfo.lieIndex == 0)
                view->ShowCompoundEffect(0.25f, data->ComboCount.Value() > 1, starCount);
            else
                view->ShowCompoundEffect(0.25f, false, 0);
            // Dropped from the list at once, so an item sliding onto this position is the only one
            // found there. The local pointer keeps the view alive until the end of this step.
            std::erase(itemComponentList, view);
            continue;
        }
        AnimateMove(*view, entry, removed);
    }
    if (removed) {
        SoundMgr::Instance().PlaySound("merge");
        if (data->ComboCount.Value() > 1) SoundMgr::Instance().PlaySound("combo");
    }
    // The busy time matches the start of the last pulse set in AnimateMove: 1.45 s after a
    // removal, 0.95 s otherwise. Change them together. An empty list holds nothing up.
    if (removed)
        MagicUse(1.45f);
    else if (!moveItemList->empty())
        MagicUse(0.95f);
    Run(CheckLevelState(), "CheckLevelState");
}

void LevelCtrlView::AnimateMove(ItemCtrlView& view, const MoveItemArg& entry, bool afterRemoval) {
    const ItemPosInfo& to = entry.toItemPosInfo;
    std::shared_ptr<BaseBoxCtrlView> parent = ParentOf(to);
    if (!parent) return;
    if (entry.fromItemPosInfo.oneBoxIndex != -1) {
        // A collector closes up: only the two front layers are on show.
        parent->CloseOpenBox(0.25f);
        view.SetPosInfo(to, parent, false);
        if (to.layerIndex <= 1) {
            view.MoveInitPos(0.45f);
            view.ShowScale(0.95f);
        }
    } else if (!afterRemoval) {
        // The delays follow the drawer timings: closing starts at 0.25 and takes 0.2, so the item
        // slides at 0.45 behind a shut front. After 0.3 shut and 0.2 opening, it pulses at 0.95.
        parent->CloseOpenBox(0.25f);
        view.SetPosInfo(to, parent, false);
        view.MoveInitPos(0.45f);
        view.ShowScale(0.95f);
    } else {
        // Layers behind a removed triple slide while the drawer is shut and pulse as it reopens.
        parent->CloseOpenBox(0.75f);
        view.SetPosInfo(to, parent, false);
        view.MoveInitPos(0.95f);
        // The same sum from a later start: 0.75 + 0.2 = 0.95 for the slide, then 0.3 + 0.2 more
        // gives 1.45 for the pulse. The late start leaves time for the triple to go first.
        view.ShowScale(1.45f);
    }
}

void LevelCtrlView::OnEvent_RefreshPos(const RefreshItemArg& e) {
    RefreshAllItem(e.moveItemList);
    LogTool::Log(*this, "OnEvent_RefreshPos:");
}

void LevelCtrlView::OnEvent_RemoveItemInfo(const RemoveItemInfo& e) {
    // Unlike RefreshAllItem, this leaves a drawer showing a prop as it is.
    if (auto reward = FirstRewardDrawer(false)) reward->CloseOpenBox(0.75f, true);
    eng::Camera* camera = eng::Camera::Main();
    const glm::vec3 forward = camera ? camera->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    // Removed items gather two units from the middle of the drawers towards the camera. Without a
    // camera, +z stands in for the view direction.
    const glm::vec3 endPos = MidPos - 2.0f * forward;
    bool removed = false;
    int counter = 0;
    const MoveItemList& list = e.MoveItemInfoList;
    for (const MoveItemArg& entry : *list) {
        auto view = GetItemComponent(entry.fromItemPosInfo);
        if (!view) continue;
        const ItemPosInfo& to = entry.toItemPosInfo;
        if (to.IsEmpty()) {
            removed = true;
            const int combo = data->ComboCount.Value();
            // The first of every three removed items shows the combo and the stars for its group,
            // so entries of one group must follow each other. The stars are the combo divided by
            // three, rounded up, and at least 1: combo 1 to 3 gives 1, 4 gives 2, 7 gives 3.
            if (counter == 0)
                view->ShowRemoveEffect(0.25f, endPos, combo > 1, std::max(1, (combo + 2) / 3));
            else
                view->ShowRemoveEffect(0.25f, endPos, false, 0);
            counter = (counter + 1) % 3;
            std::erase(itemComponentList, view);
            continue;
        }
        AnimateMove(*view, entry, removed);
    }
    if (removed)
        MagicUse(1.45f);
    else if (!list->empty())
        MagicUse(0.95f);
    Run(CheckLevelState(), "CheckLevelState");
}

void LevelCtrlView::OnEvent_OneBoxCountChange(const OneBoxCountChange& e) {
    if (e.boxIndex < 0 || static_cast<std::size_t>(e.boxIndex) >= oneBoxComponents.size()) return;
    // The count is read from the model rather than from the event, which only names the collector.
    oneBoxComponents[static_cast<std::size_t>(e.boxIndex)]->RefreshCount(
        data->GetOneBoxItemCount(e.boxIndex));
}

void LevelCtrlView::OnEvent_RefreshSpecialPos(const RefreshSpecialArg& e) {
    Run(CoRefreshSpecial(e.moveItemList), "CoRefreshSpecial");
}

// The list is taken by value because the routine outlives the event that carried it.
eng::Routine LevelCtrlView::CoRefreshSpecial(MoveItemList moveItemList) {
    // The moves behind the triple wait for the show: a prop acting on the model meanwhile would
    // find their items where their views are not yet.
    SceneBusy::Hold busy = busy_.Take();
    // Blocks presses on coins and stars until the moves behind the show have been started.
    isSpecialShow = true;
    if (auto reward = FirstRewardDrawer(true)) {
        reward->CloseOpenBox(0.75f, true);
        const auto info = reward->boxInfo();
        auto& view = boxComponents[static_cast<std::size_t>(info->BoxIndex)];
        if (info->isShowSpecial) {
            const glm::vec3 from = view->DrawerPosition();
            if (view->currencyType == CurrencyType::Star)
                LoadMgr::Instance().ShowStartEffect(from, 20);
            else
                LoadMgr::Instance().ShowCoinEffect(from, 20);
            view->TipEffect().Stop();
            // The currency show is waited for, so the moves start about two seconds later. The
            // prop branch has no wait and goes straight on to them.
            co_await view->CoShowSpecialRemove(2.0f);
            view->HideSpecial();
        } else {
            if (MainWindow* hud = HUD())
                hud->ShowPropFlyEffect(view->PropPosition(), info->propState());
            // Steps to the next of four prop states, with 3 going back to 0. The flight above must
            // come first, since it needs the state that was just earned.
            info->SetPropState(
                static_cast<PropState>((static_cast<int>(info->propState()) + 1) % 4));
            view->HideSpecial();
        }
    }
    // Reached with or without a reward drawer, as the model has already made these moves and the
    // views must follow.
    RefreshAllItem(moveItemList);
    isSpecialShow = false;
}

eng::Routine LevelCtrlView::CoMagicUse(float waitTime) {
    // The hold belongs to the routine, so the scene counts as busy until the wait has ended.
    SceneBusy::Hold busy = busy_.Take();
    co_await eng::WaitSeconds(waitTime);
}

void LevelCtrlView::MagicUse(float waitTime) {
    Run(CoMagicUse(waitTime), "MagicUse");
}

void LevelCtrlView::MagicFinish() {
    GetSystem<LevelSystem>().MagicFinish();
}

// [props] ---------------------------------------------------------------------------------------

void LevelCtrlView::OnEvent_ChangeItemInfo(const ChangeItemInfo& e) {
    auto show = std::make_shared<ChangeShow>();
    // Set to the full number before any routine starts, so an early finish cannot take the count
    // to zero too soon. All routines share this one object and the busy hold in it.
    show->left = static_cast<int>(e.changeItemPosInfoList->size());
    show->busy = busy_.Take();
    // With nothing to change, the show must still end: the count goes from 0 to -1, which
    // ChangedOne also takes as finished.
    if (show->left == 0) {
        ChangedOne(*show);
        return;
    }
    for (const ItemPosInfo& pos : *e.changeItemPosInfoList) {
        LogTool::Log(*this, pos.ToString());
        auto view = GetItemComponent(pos);
        if (!view) {
            // An item without a view counts as done; otherwise the count would never run out and
            // the scene would stay busy.
            ChangedOne(*show);
            continue;
        }
        // Keeps OnPress from lifting the item while its change is under way.
        view->IsReadyRecycle = true;
        Run(CoChangeItem(view, e.changeItemID, show), "ChangeItem");
    }
}

void LevelCtrlView::ChangedOne(ChangeShow& show) {
    // The last one to finish closes the show: with three items, the first two calls return here.
    // The hold is released before the refresh is sent, so the moves it brings do not run under it.
    if (--show.left > 0) return;
    show.busy.Release();
    SendCommand<Command_RefreshItem>();
}

eng::Routine LevelCtrlView::CoChangeItem(std::shared_ptr<ItemCtrlView> view, int changeItemID,
                                         std::shared_ptr<ChangeShow> show) {
    if (eng::GameObject* object = view->gameObject()) {
        // The object may be gone by the time a wait ends, so it is looked up again through this
        // reference instead of the raw pointer.
        const eng::WeakRef<eng::GameObject> ref(object);
        const glm::vec3 local = object->transform().LocalPosition();
        eng::Tweens::LocalMove(object->transform(), glm::vec3(local.x, local.y, 1.0f), 0.2f)
            .SetLink(object);
        co_await eng::WaitSeconds(0.2);
        MainWindow* hud = HUD();
        if (const eng::GameObject* shown = ref.Get(); shown && hud)
            hud->ShowChangeEffect(shown->transform().Position());
        // With the 0.2 s before it, the swap comes 0.6 s after the start, while the change effect
        // is on screen. An item without an object is swapped at once.
        co_await eng::WaitSeconds(0.4);
    }
    SwapChangedView(view, changeItemID);
    ChangedOne(*show);
}

void LevelCtrlView::SwapChangedView(const std::shared_ptr<ItemCtrlView>& view, int changeItemID) {
    // Moves go on during the show: an emptied front row lets a changed item behind it slide
    // forward, so the new view takes the old one's place as it is now. An item gone in a triple
    // meanwhile gets none, and its object is its removal's to put away.
    if (std::erase(itemComponentList, view) == 0) return;
    // Both values are read before ClearData, which gives the old view up.
    const bool wasSpecial = view->isSpecial;
    const ItemPosInfo position = view->itemPosInfo;
    view->ClearData();
    if (auto changed = GetItemView(changeItemID)) {
        changed->SetItemID(changeItemID);
        changed->SetPosInfo(position, ParentOf(position), true);
        // The same rule as in InitItemPos: only layers 0 and 1 are visible.
        if (position.layerIndex > 1) changed->gameObject()->SetActive(false);
        changed->SetSpecial(0.0f, wasSpecial);
        itemComponentList.push_back(changed);
    }
}

void LevelCtrlView::OnEvent_SortItem(const SortItem&) {
    for (const auto& view : itemComponentList) view->ShowLightMaterial();
    // The handle is kept so that IsSorting can ask about the routine and ClearData can stop it.
    sortRoutine_ = Run(CoSortItem(), "SortItem");
}

bool LevelCtrlView::IsSorting() const {
    return sortRoutine_ && CoDelegator::Instance().IsRunning(sortRoutine_);
}

eng::Routine LevelCtrlView::CoSortItem() {
    SceneBusy::Hold busy = busy_.Take();
    co_await CoCloseRebuildOpen();
    sortRoutine_ = {};
}

eng::Routine LevelCtrlView::CoCloseRebuildOpen() {
    for (const auto& box : boxAll)
        if (box->boxState != BoxState::None) box->OpenBox(false);
    // Waits for the drawers to close, so the exchange of the items is not seen. With the 2.0 s
    // shut and the 0.2 s to open, the refresh follows after 2.4 s in all.
    co_await eng::WaitSeconds(0.2);
    ShowSortEffect();
    if (MainWindow* hud = HUD()) hud->PlayRefreshEffect();
    co_await eng::WaitSeconds(2.0);
    for (const auto& box : boxAll)
        if (box->boxState != BoxState::None) box->OpenBox(true);
    co_await eng::WaitSeconds(0.2);
    SendCommand<Command_RefreshItem>();
}

void LevelCtrlView::ShowSortEffect() {
    // The old views are given up and the list emptied before the rebuild, because InitItemPos only
    // adds to it. The new order comes from the model, which was sorted before the event.
    for (const auto& view : itemComponentList) view->ClearData();
    itemComponentList.clear();
    InitItemPos();
}

// [boosters] ------------------------------------------------------------------------------------

void LevelCtrlView::OnStateChange(LevelState state) {
    if (state == LevelState::Fail) SoundMgr::Instance().PlaySound("timeout");
    if (state != LevelState::ShowMagic) return;
    // The result is fetched here and handed over by value, so the routine keeps its own copy
    // across its waits.
    Run(CoShowMagic(GetSystem<LevelSystem>().ShowMagicInfo()), "ShowMagic");
}

eng::Routine LevelCtrlView::CoOpenAllBoxes() {
    for (const auto& box : boxAll) {
        if (box->boxState == BoxState::None) continue;
        box->OpenBox(true);
        // Drawers open one after another: with six of them, this loop takes 0.6 s and the guide is
        // refreshed 0.6 s after that. Drawers in state None take no turn and no time.
        co_await eng::WaitSeconds(0.1);
    }
    co_await eng::WaitSeconds(0.6);
    GuideRefreshView refresh;
    refresh.key = GetModel<GameGuideData>().key;
    SendEvent(refresh);
}

eng::Routine LevelCtrlView::CoRemoveGroups() {
    for (int i = 0; i < 4; ++i) {
        // The four groups go at 0, 0.75, 1.5 and 2.25 s. The last one's moves are busy for up to
        // 1.45 s, so all is over by 3.7 s, within the 5 s that CoShowMagic allows.
        if (i > 0) co_await eng::WaitSeconds(0.75);
        RemoveItemInfo info;
        *info.MoveItemInfoList = GetSystem<LevelSystem>().Remove3Item();
        SendEvent(info);
    }
}

eng::Routine LevelCtrlView::CoShowMagic(ShowMagicResult result) {
    co_await CoOpenAllBoxes();
    // The effects run side by side, so the wait is the longest of them and not their sum: added
    // time with double stars waits 3 s, and a group removal makes it 5 s.
    float time = 0.0f;
    MainWindow* hud = HUD();
    if (result.IsAddTime) {
        if (hud) hud->ShowAddTimeEffect();
        time = std::max(time, 3.0f);
    }
    if (result.IsDouleStar) {
        if (hud) hud->ShowDoubleStarEffect();
        time = std::max(time, 1.0f);
    }
    if (result.IsRemoveGroup) {
        // Started alongside rather than awaited; the 5 s below must cover it, or MagicFinish would
        // come while groups are still going.
        Run(CoRemoveGroups(), "RemoveGroups");
        time = std::max(time, 5.0f);
    }
    if (time > 0.0f) co_await eng::WaitSeconds(time);
    // Runs even when no booster was used, since this is what ends the opening show.
    MagicFinish();
}

// [end of move] ---------------------------------------------------------------------------------

eng::Routine LevelCtrlView::CheckLevelState() {
    // Looks for one empty front slot in an unlocked drawer. Locked drawers do not count, because
    // nothing can be dropped there; if none is found, the player is shown the refresh tip.
    bool freeSlot = false;
    for (std::size_t i = 0; i < data->BoxInfoList.size() && !freeSlot; ++i) {
        if (data->BoxInfoList[i]->LeftUnlockCount.Value() > 0) continue;
        for (int k = 0; k < 3; ++k) {
            if (data->GetItemID(ItemPosInfo{static_cast<int>(i), k, 0, -1}) <= 0) {
                freeSlot = true;
                break;
            }
        }
    }
    if (!freeSlot)
        if (MainWindow* hud = HUD()) hud->ShowRefreshTip(true);
    // This routine starts after every batch of moves. Only when the level has ended does it go on
    // to the closing show.
    if (data->State.Value() != LevelState::End) co_return;
    co_await eng::WaitSeconds(0.5);
    SoundMgr::Instance().PlaySound("win");
    const auto& row = data->Config;
    if (row && row->Level == 2)
        if (RateWindow* rate = RateWindow::Instance()) rate->OpenThis();
    co_await eng::WaitSeconds(1.2);
    // Items still left are given up before the drawers leave.
    for (const auto& view : itemComponentList) view->ClearData();
    itemComponentList.clear();
    LoadMgr::Instance().ShowRewardStar();
    // Other level types go straight to the settlement, without the drawers leaving one by one.
    if (row && row->LevelType != LevelType::Normal) {
        LoadMgr::Instance().OpenSettlement();
        co_return;
    }
    auto bySortID = [](const auto& a, const auto& b) { return a->GetSortID() > b->GetSortID(); };
    // Sorted on a copy, because the order of boxComponents is what ties each drawer to its data.
    // The highest sort id leaves first, and equal ids keep their order.
    std::vector<std::shared_ptr<BoxCtrlView>> boxes = boxComponents;
    std::stable_sort(boxes.begin(), boxes.end(), bySortID);
    std::vector<std::shared_ptr<OneBoxCtrlView>> oneBoxes = oneBoxComponents;
    std::stable_sort(oneBoxes.begin(), oneBoxes.end(), bySortID);
    // One running number over all three kinds: with six drawers and two collectors, they get 0 to
    // 5 and 6 to 7, and the plain drawers go on from 8.
    int sortIndex = 0;
    for (const auto& box : boxes) box->ShowGetOutEffect(sortIndex++);
    for (const auto& box : oneBoxes) box->ShowGetOutEffect(sortIndex++);
    for (const auto& box : baseBoxComponents) box->ShowGetOutEffect(sortIndex++);
    // Gives the drawers 0.1 s each plus half a second at the end: six of them make 1.1 s.
    co_await eng::WaitSeconds(static_cast<double>(boxComponents.size()) * 0.1 + 0.1 + 0.4);
    LoadMgr::Instance().OpenSettlement();
}

void LevelCtrlView::OnUpdate() {
    if (!touchItem) return;
    // Runs only while an item is held, and points out the drawer it would be dropped on.
    const ItemPosInfo pos = GetLevelPosInfoByPos(touchItem->gameObject()->transform().Position());
    if (!pos.IsEmpty() && static_cast<std::size_t>(pos.boxIndex) < boxComponents.size())
        boxComponents[static_cast<std::size_t>(pos.boxIndex)]->ShowOutLine();
}
