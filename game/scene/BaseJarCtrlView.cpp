// The jar's book-keeping of its stars and coins.
#include "game/scene/BaseJarCtrlView.h"

#include <algorithm>

#include "game/core/LogTool.h"
#include "game/util/ObjectPool.h"

// Keeps a list of weak references and two counters in step: adding and removing touch both only
// when membership in the list really changes, and clearing resets them together. Pieces are
// compared by address. The list does not store a piece's type, so the caller must remove a piece
// with the type it was added under to keep the counters right.
BaseJarCtrlView::BaseJarCtrlView(eng::GameObject& jar) : jar_(jar) {
    if (eng::GameObject* inner = jar.Find("jar"))
        transJar_ = inner->transform();
    else
        LogTool::WarnLog(*this, "jar " + jar.Name() + " has no part jar");
}

void BaseJarCtrlView::Init() {
    if (eng::GameObject* jar = jar_.Get()) {
        jar->transform().SetPosition(startPos);
        // Read back after the move: from (0, 3.06, -3.84) UpPos becomes (0, 4.56, -3.84).
        UpPos = jar->transform().Position() + glm::vec3(0.0f, upHeight, 0.0f);
    }
}

void BaseJarCtrlView::AddItem(eng::GameObject& piece, CurrencyType type) {
    const bool known = std::any_of(objItems.begin(), objItems.end(),
                                   [&](const auto& r) { return r.Get() == &piece; });
    if (known) return;
    objItems.emplace_back(piece);
    (type == CurrencyType::Star ? countStar : countCoin) += 1;
}

void BaseJarCtrlView::RemoveItem(eng::GameObject& piece, CurrencyType type) {
    const auto it = std::find_if(objItems.begin(), objItems.end(),
                                 [&](const auto& r) { return r.Get() == &piece; });
    if (it == objItems.end()) return;
    objItems.erase(it);
    ObjectPool::Instance().Recycle(&piece, true);
    (type == CurrencyType::Star ? countStar : countCoin) -= 1;
}

void BaseJarCtrlView::ClearItem() {
    for (const auto& r : objItems)
        if (eng::GameObject* piece = r.Get()) ObjectPool::Instance().Recycle(piece, true);
    objItems.clear();
    countStar = 0;
    countCoin = 0;
}
