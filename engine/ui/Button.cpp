// Button state, tint and click delivery.
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

Button::Button(const ButtonDesc& desc)
    : interactable_(desc.interactable),
      target_(desc.targetGraphic),
      transition_(desc.transition),
      colors_(desc.colors) {}

void Button::Awake() {
    // A target named in the description wins. The lookup on the button's own object is only the
    // fallback, and ApplyTint simply does nothing if that finds no graphic either.
    if (!target_) target_ = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

// Both pointer flags are dropped so that a button enabled again does not come back looking held or
// hovered from before.
void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    ApplyTint();
}

void Button::LateUpdate(float) {
    ApplyTint();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Only the press is forgotten. hovered_ stays, so a button switched back on under a resting
    // pointer is highlighted without needing a new enter event.
    if (!interactable) pressed_ = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::Of(gameObject()).interactable;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // White is put back before target_ is overwritten, since afterwards nothing here refers to the
    // old graphic and it would keep its last state tint.
    if (Graphic* old = target_.Get()) old->SetTint(glm::vec4(1.0f));
    target_ = graphic;
    ApplyTint();
}

void Button::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyTint();
}

void Button::SetTransition(ButtonTransition transition) {
    transition_ = transition;
    // ApplyTint returns at once for None, so the last state tint has to be cleared here.
    if (transition_ == ButtonTransition::None) {
        if (Graphic* g = target_.Get()) g->SetTint(glm::vec4(1.0f));
    }
    ApplyTint();
}

// The order of the tests decides: disabled beats everything, and a press counts only while
// hovered. With pressed_ true and hovered_ false the result is Normal; sliding back on gives
// Pressed again, because only release, disabling or loss of interactivity clears pressed_.
Button::State Button::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // A finger that slid off while held shows the button released, as it would not click.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyTint() {
    if (transition_ != ButtonTransition::ColorTint) return;
    Graphic* g = target_.Get();
    if (!g) return;
    switch (CurrentState()) {
        case State::Normal:
            g->SetTint(colors_.normal);
            break;
        case State::Highlighted:
            g->SetTint(colors_.highlighted);
            break;
        case State::Pressed:
            g->SetTint(colors_.pressed);
            break;
        case State::Disabled:
            g->SetTint(colors_.disabled);
            break;
    }
}

void Button::Press() {
    // Tested at the moment of the click, so a button switched off between pointer down and release
    // does not fire.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a canvas group that switches the button off during
    // a hold cannot leave the press stuck.
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

}  // namespace eng
