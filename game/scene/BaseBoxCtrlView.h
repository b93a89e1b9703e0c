// The base drawer view and, by itself, a decorative drawer of a level template: finds the parts of
// the drawer template, slides the drawer parts, applies the theme, shows the drag outline and the
// level-end close pulse. Plain object owned (shared) by the level controller; tweens run on the
// engine's tween manager and routines on CoDelegator, both stopped when the view goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/RoutineRunner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/UnregisterHandle.h"
#include "game/scene/SceneTypes.h"

class BaseBoxCtrlView : public ILogInterface, protected AppAccess {
public:
    // Finds the parts of the drawer template below `root`, collects the theme handles of both
    // drawer parts and hides "Drawer/Lock". Missing parts are logged once, naming the path.
    explicit BaseBoxCtrlView(eng::GameObject& root);
    ~BaseBoxCtrlView() override;
    BaseBoxCtrlView(const BaseBoxCtrlView&) = delete;
    BaseBoxCtrlView& operator=(const BaseBoxCtrlView&) = delete;

    static constexpr float closeY = -0.7f;
    static constexpr float closeYMax = -0.758f;
    static constexpr float openY = -1.76f;
    static constexpr float openYMax = -1.853f;
    static constexpr float outLineTimeMax = 0.05f;
    static constexpr float boxMoveTime_1 = 1.0f / 6.0f;
    static constexpr float boxMoveTime_2 = 1.0f / 60.0f;
    static constexpr float boxMoveTime_3 = 1.0f / 60.0f;
    static constexpr float WaitTime = 0.1f;
    static constexpr float JumpTime = 0.4f;
    // Shut time between the close and the reopen of a close-reopen.
    static constexpr float closedWaitTime = 0.3f;

    // Decorative drawers: shows "Drawer/drawer" without its handles, hides "Drawer/drawer2" and
    // the wall, then Show().
    void SetData();
    // Follows the progress model's ThemeID and applies it now.
    virtual void Show();
    // Stops following the theme and closes the drawer.
    virtual void Hide();
    // Slides the drawer parts open (true) or closed; nothing if already in that state.
    virtual void OpenBox(bool value);
    // Closes and reopens after waitTime; dropped while one runs. isOpen is true at once.
    virtual void CloseOpenBox(float waitTime);

    // The theme material of the progress model's ThemeID on box, drawer parts, handles and wall.
    void RefreshSkinView();
    // Called every frame while a dragged item hovers over the drawer: shows the outline until
    // outLineTimeMax after the last call.
    void ShowOutLine();
    // Level-end order key: upper rows first, outer before inner, left before right.
    std::int64_t GetSortID() const;
    // The level-end close pulse, after sortIndex x 0.1 s.
    void ShowGetOutEffect(int sortIndex);

    eng::GameObject* gameObject() const { return root_.Get(); }
    eng::Transform* transform() const { return root_ ? &root_->transform() : nullptr; }
    // The item holder: the root here, "Drawer/drawer" or "Drawer/drawer2" in the derived kinds.
    eng::Transform* transF() const { return transF_.Get(); }
    // World position of the vanish effect "Drawer/FX_Disappear" (the root's when missing).
    glm::vec3 DisappearPosition() const;
    // Plays the vanish effect where removed items of this drawer disappear.
    void PlayDisappear();
    // Position of slot anchor `index` in the item holder's space; the origin when missing.
    glm::vec3 AnchorLocalPosition(int index) const;
    bool IsOutlineShown() const;

    BoxState boxState = BoxState::None;
    bool isOpen = false;
    bool isCloseOpen = false;
    glm::vec3 initPos{0.0f};
    // Slot anchors in child order.
    std::vector<eng::WeakRef<eng::Transform>> ItemSetList;
    float outLineTime = 0.0f;

protected:
    eng::GameObject* FindPart(std::string_view path) const;
    static void SetActive(const eng::WeakRef<eng::GameObject>& object, bool active);
    static void SetActive(const eng::WeakRef<eng::Transform>& t, bool active);
    // The slide of one drawer part to openY or closeY with its overshoot, 0.2 s in all.
    static eng::SequenceHandle Slide(eng::Transform& part, bool open);
    // Collects the children of `holder` whose names contain `part` ("handle", "Pos").
    static std::vector<eng::WeakRef<eng::Transform>> ChildrenNamed(eng::Transform* holder,
                                                                   std::string_view part);
    void KillTweens();
    // The close-reopen of one drawer part: after waitTime it closes, `atClosed` runs, it stays
    // shut closedWaitTime, `beforeOpen` runs, it opens, the running flag clears and `atEnd` runs.
    // Marks the drawer open at once; false (nothing started) while one runs or without the part.
    bool RunCloseOpen(const eng::WeakRef<eng::Transform>& part, float waitTime,
                      std::function<void()> atClosed, std::function<void()> beforeOpen = {},
                      std::function<void()> atEnd = {});

    eng::WeakRef<eng::GameObject> root_;
    eng::WeakRef<eng::Transform> transF_;
    eng::WeakRef<eng::Transform> transDrawer, transDrawerOne, transOutline, transLock, transGuide,
        transWall;
    eng::WeakRef<eng::MeshRenderer> meshBox, meshDrawer, meshDrawerOne, meshWall;
    std::vector<eng::WeakRef<eng::Transform>> drawerChild, drawerOneChild;
    eng::WeakRef<eng::ParticleSystem> parDisappear;
    UnregisterList registerEventList;
    eng::SequenceHandle slideTween_;
    eng::SequenceHandle closeOpenTween_;
    eng::RoutineHandle outLineRoutine_;
    eng::RoutineOwner routines_;

private:
    eng::Routine CoOutLine();
    eng::Routine CoGetOutEffect(int sortIndex);
};
