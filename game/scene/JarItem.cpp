// A jar piece leaving the jar's book-keeping when it falls out.
#include "game/scene/JarItem.h"

#include "game/scene/BaseJarCtrlView.h"

void JarItem::Update(float) {
    if (transform().Position().y >= BaseJarCtrlView::fallOutY) return;
    if (auto jar = baseJarCtrlView.lock()) jar->RemoveItem(gameObject(), currencyType);
}
