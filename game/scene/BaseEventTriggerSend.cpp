// Each record carries its own copy of the pointer data: the event system reuses its pointer
// state for the next event, and listeners may keep the record.
#include "game/scene/BaseEventTriggerSend.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "game/core/TouchEvent.h"

BaseEventTriggerSend::BaseEventTriggerSend(eng::EventTrigger* panel) : imgCtrl(panel) {
    if (panel) img = panel->gameObject().GetComponent<eng::Image>();
}

BaseEventTriggerSend::~BaseEventTriggerSend() {
    // Not virtual dispatch: a derived relay is already gone here, and the ids are ours.
    BaseEventTriggerSend::ClearMsg();
}

void BaseEventTriggerSend::InitMsg() {
    eng::EventTrigger* panel = imgCtrl.Get();
    if (!panel || downId_ != 0) return;
    dragId_ = panel->AddListener(eng::EventTriggerType::Drag,
                                 [this](eng::PointerEventData& data) { OnDrag(data); });
    upId_ = panel->AddListener(eng::EventTriggerType::PointerUp,
                               [this](eng::PointerEventData& data) { OnPointUp(data); });
    downId_ = panel->AddListener(eng::EventTriggerType::PointerDown,
                                 [this](eng::PointerEventData& data) { OnPointDown(data); });
}

void BaseEventTriggerSend::ClearMsg() {
    if (eng::EventTrigger* panel = imgCtrl.Get(); panel && downId_ != 0) {
        panel->RemoveListener(eng::EventTriggerType::Drag, dragId_);
        panel->RemoveListener(eng::EventTriggerType::PointerUp, upId_);
        panel->RemoveListener(eng::EventTriggerType::PointerDown, downId_);
    }
    dragId_ = upId_ = downId_ = 0;
}

void BaseEventTriggerSend::OnDrag(eng::PointerEventData& data) {
    Raise(TouchState::UIDrag, data);
}

void BaseEventTriggerSend::OnPointUp(eng::PointerEventData& data) {
    Raise(TouchState::UIUp, data);
}

void BaseEventTriggerSend::OnPointDown(eng::PointerEventData& data) {
    Raise(TouchState::UIDown, data);
}

void BaseEventTriggerSend::Raise(TouchState state, const eng::PointerEventData& data) {
    SendEvent(TouchEvent{state, std::make_shared<const eng::PointerEventData>(data)});
}
