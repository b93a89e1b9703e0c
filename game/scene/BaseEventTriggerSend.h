// The full-screen touch panel's relay: its pointer down, up and drag become TouchEvents (UIDown,
// UIUp, UIDrag) on the container. A plain object over the panel's eng::EventTrigger.
#pragma once

#include "engine/input/EventTrigger.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"
#include "game/core/App.h"
#include "game/core/ILogInterface.h"
#include "game/core/TouchState.h"

class BaseEventTriggerSend : public ILogInterface, protected AppAccess {
public:
    // `panel` is the panel's event trigger; its image is looked up on the same object.
    explicit BaseEventTriggerSend(eng::EventTrigger* panel);
    // Takes its listeners off the panel.
    ~BaseEventTriggerSend() override;
    BaseEventTriggerSend(const BaseEventTriggerSend&) = delete;
    BaseEventTriggerSend& operator=(const BaseEventTriggerSend&) = delete;

    eng::WeakRef<eng::EventTrigger> imgCtrl;
    eng::WeakRef<eng::Image> img;

    // Adds the three listeners to the panel: drag -> OnDrag, pointer-up -> OnPointUp,
    // pointer-down -> OnPointDown. A second call changes nothing.
    virtual void InitMsg();
    // Removes them (nothing when they are not there).
    virtual void ClearMsg();
    // Raise TouchEvent(UIDrag / UIUp / UIDown) with a copy of the pointer data.
    virtual void OnDrag(eng::PointerEventData& data);
    virtual void OnPointUp(eng::PointerEventData& data);
    virtual void OnPointDown(eng::PointerEventData& data);

protected:
    void Raise(TouchState state, const eng::PointerEventData& data);

private:
    eng::EventTrigger::ListenerId dragId_ = 0;
    eng::EventTrigger::ListenerId upId_ = 0;
    eng::EventTrigger::ListenerId downId_ = 0;
};
