// One modal mask of the window manager's pool: an instance of "ui/Prefab/WindowMask" that is
// placed directly beneath a window while that window is open. Masks are never destroyed; a freed
// one stays, inactive, under the canvas it last served until it is reused.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "game/ui/WindowType.h"

class MaskItemView {
public:
    explicit MaskItemView(eng::GameObject& maskObject) : ItemGO(&maskObject) {}

    eng::WeakRef<eng::GameObject> ItemGO;  // named "Mask" while in use
    UIMaskState State = UIMaskState::None;

    // Puts the mask under the window's parent, directly beneath the window (mask at the window's
    // old sibling index, window one above), on the window's layer; marks it used and shows it.
    void SetData(eng::Transform& winTR);
    // Frees the mask and hides it where it is.
    void ClearData();
};
