// A clickable control: a press and release on it (without a drag) calls its click listeners when
// it is interactable, itself and every canvas group above it. Its target graphic is tinted by
// state (normal, highlighted under the pointer, pressed, disabled). Pointer events come from the
// EventSystem through the input module's handler interfaces.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/UIEvent.h"

#include <glm/glm.hpp>

namespace eng {

class Graphic;

struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class ButtonTransition { None, ColorTint };

struct ButtonDesc {
    bool interactable = true;
    WeakRef<Graphic> targetGraphic;  // none: the graphic on the button's own object
    ButtonTransition transition = ButtonTransition::ColorTint;
    ColorBlock colors;
};

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    explicit Button(const ButtonDesc& desc = {});

    // Click listeners; called in the order added.
    UIEvent<> onClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    ButtonTransition Transition() const { return transition_; }
    void SetTransition(ButtonTransition transition);
    State CurrentState() const;

    // Calls the click listeners if interactable, as a tap does.
    void Press();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    // Canvas groups can change interactivity without telling the button; the look follows here.
    void LateUpdate(float dt) override;

private:
    void ApplyTint();

    bool interactable_;
    WeakRef<Graphic> target_;
    ButtonTransition transition_;
    ColorBlock colors_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace eng
