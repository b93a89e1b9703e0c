// Placing and freeing a pooled modal mask; relies on sibling order for drawing order.
#include "game/ui/MaskItemView.h"

void MaskItemView::SetData(eng::Transform& winTR) {
    eng::GameObject* mask = ItemGO.Get();
    if (!mask) return;
    eng::GameObject& window = winTR.gameObject();
    mask->SetLayer(window.Layer());
    mask->SetName("Mask");
    mask->SetParent(window.Parent(), false);
    const std::size_t index = window.GetSiblingIndex();
    mask->SetSiblingIndex(index);
    window.SetSiblingIndex(index + 1);
    State = UIMaskState::Use;
    mask->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (eng::GameObject* mask = ItemGO.Get()) mask->SetActive(false);
}
