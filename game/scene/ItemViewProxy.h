// Carried by an item's scene object: leads a ray-cast hit back to the ItemCtrlView standing for it.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

class ItemCtrlView;

class ItemViewProxy : public eng::Component {
public:
    // The current view of this object; empty once that view is gone.
    std::weak_ptr<ItemCtrlView> view;
};
