// One item of the level model in the scene: wraps an instance of the item's template, makes it
// touchable, keeps its slot address and drawer view, and plays its slide, pulse, looks, merge and
// removal flights. Owned (shared) by the level controller; a running merge or removal keeps its
// view alive until it ends. Changes the model only through LevelSystem::Unlock.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "engine/input/EventTrigger.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/ItemPosInfo.h"
#include "game/scene/ParticleSystemProxy.h"
#include "game/scene/SceneTypes.h"

class BaseBoxCtrlView;

class ItemCtrlView : public ILogInterface,
                     protected AppAccess,
                     public std::enable_shared_from_this<ItemCtrlView> {
public:
    // Wraps `instance`: layer "Event", trigger collider (0.45, 0.5, 0.8), pointer handlers raising
    // TouchEvent EtrDown / EtrUp, the back-reference ItemViewProxy, and its own vanish effect
    // "Fx"/"FX_Disappear" at (0, 0.5, 0). A reused instance gets its mesh, scale and look back.
    static std::shared_ptr<ItemCtrlView> Create(eng::GameObject& instance);

    // Use Create: the back-reference needs the shared owner.
    explicit ItemCtrlView(eng::GameObject& instance);
    ~ItemCtrlView() override;
    ItemCtrlView(const ItemCtrlView&) = delete;
    ItemCtrlView& operator=(const ItemCtrlView&) = delete;

    static constexpr float layerSpacing = 0.837f;  // holder-local y between two layers of a slot

    void LoadData();   // State InUse, shown
    void ClearData();  // State None, hidden
    void SetItemID(int id) { ItemID = id; }

    // Anchor lieIndex (drawer slot) or 0 (collector slot) of the parent, moved back layerIndex
    // layers along the holder's y axis: the item's local position in the holder when in place.
    glm::vec3 InitPos() const;
    // Joins the parent's item holder keeping the world position; with movePos it is placed at
    // InitPos at once with the look of its layer (light in front, grey behind).
    void SetPosInfo(const ItemPosInfo& itemPosInfo, const std::shared_ptr<BaseBoxCtrlView>& parent,
                    bool movePos);
    // Slides to InitPos after waitTime over itemMoveTime and shows the object; layers > 1: nothing.
    void MoveInitPos(float waitTime);
    // A refused drop: back to the slot at once, then a short side-to-side shake there, so the
    // player sees the drop was noticed and turned down.
    void ShowRefused();
    // Taken up by a finger: a return to the slot or a refusal's shake still under way would
    // go on moving the item away from under it.
    void StopMoving();
    // Front layer: pulse 1.4 / 0.7 / 1 after waitTime and light at waitTime + itemScaleTime;
    // other layers: grey at once.
    void ShowScale(float waitTime);
    void ShowLightMaterial();
    void ShowNoTouchMaterial();
    // Only while shown: after waitTime, isSpecial = value and the mesh shows exactly when !value.
    void SetSpecial(float waitTime, bool value);
    // Only while shown: the merge flight into the drawer's vanish effect.
    void ShowCompoundEffect(float waitTime, bool showTextEffect, int starCount);
    // Only while shown: the removal flight toward endPos.
    void ShowRemoveEffect(float waitTime, const glm::vec3& endPos, bool showTextEffect,
                          int starCount);
    // One unlock step for the next locked drawer, its key flying from pos.
    void UnLock(const glm::vec3& pos);

    eng::GameObject* gameObject() const { return object_.Get(); }
    eng::MeshRenderer* meshRenderer() const { return meshRenderer_.Get(); }
    std::shared_ptr<BaseBoxCtrlView> boxParent() const { return boxParent_.lock(); }
    bool IsShown() const;
    // The "_Color" of the mesh's first material (white when there is none).
    glm::vec4 CurrentColor() const;

    int ItemID = 0;
    bool IsReadyRecycle = false;
    ItemState State = ItemState::None;
    ItemPosInfo itemPosInfo;
    bool isSpecial = false;
    ParticleSystemProxy CompoundEffect;

private:
    void SetColor(const glm::vec4& color);
    void JoinHolder();
    static eng::Routine CoShowCompoundEffect(std::shared_ptr<ItemCtrlView> self, float waitTime,
                                             bool showTextEffect, int starCount);
    static eng::Routine CoShowRemoveEffect(std::shared_ptr<ItemCtrlView> self, float waitTime,
                                           glm::vec3 endPos, bool showTextEffect, int starCount);
    static eng::Routine CoLight(std::shared_ptr<ItemCtrlView> self, float waitTime);
    static eng::Routine CoSpecial(std::shared_ptr<ItemCtrlView> self, float waitTime, bool value);

    eng::WeakRef<eng::GameObject> object_;
    eng::WeakRef<eng::MeshRenderer> meshRenderer_;
    eng::WeakRef<eng::BoxCollider> boxCollider;
    eng::WeakRef<eng::EventTrigger> etr;
    std::weak_ptr<BaseBoxCtrlView> boxParent_;
    eng::SequenceHandle moveTween_;
    eng::SequenceHandle scaleTween_;
};
