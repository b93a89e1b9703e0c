// Collector view: counter panel and the collector's own slide.
#include "game/scene/OneBoxCtrlView.h"

#include <string>

#include "engine/ui/RectTransform.h"

OneBoxCtrlView::OneBoxCtrlView(eng::GameObject& root) : BaseBoxCtrlView(root) {
    transF_ = transDrawerOne;
    ItemSetList = ChildrenNamed(transDrawerOne.Get(), "Pos");
    // lb_num, nd_progress and transLines stay empty when the template lacks the part; the methods
    // below test them before use, so a missing part only drops that piece of the display.
    if (eng::GameObject* o = FindPart("Drawer/drawer2/SoloItemUI/item/Canvas/num/Text"))
        lb_num = o->GetComponent<eng::Text>();
    if (eng::GameObject* o = FindPart("Drawer/drawer2/SoloItemUI")) transSoloUI = o->transform();
    if (eng::GameObject* o = FindPart("Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/fill"))
        nd_progress = o->GetComponent<eng::Image>();
    if (eng::GameObject* o = FindPart("Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/Num"))
        transLines = o->transform();
    boxState = BoxState::One;
}

void OneBoxCtrlView::LoadData(const OneBoxInfo& info) {
    // Set before anything reads it: the tick marks and the fill in RefreshCount both divide by
    // this depth.
    maxCount = info.maxCount;
    Show();
    SetActive(transDrawer, false);
    SetActive(transDrawerOne, true);
    if (eng::Transform* lines = transLines.Get())
        for (std::size_t i = 0; i < lines->ChildCount(); ++i) {
            eng::Transform& tick = lines->GetChild(i);
            const bool shown = static_cast<int>(i) < maxCount;
            tick.gameObject().SetActive(shown);
            // One mark in the middle of each layer's share of the bar, so the fill reaches the
            // k-th mark when k layers are left.
            auto* rect = eng::RectTransform::Of(&tick);
            // Ticks past maxCount are hidden and need no place. With maxCount 0 none is shown, so
            // the division below is not reached.
            if (!shown || !rect) continue;
            // With maxCount 4 the marks land at 0.125, 0.375, 0.625 and 0.875 of the bar.
            const float at = (static_cast<float>(i) + 0.5f) / static_cast<float>(maxCount);
            rect->SetAnchors({at, 0.5f}, {at, 0.5f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    RefreshCount(maxCount);
    SetActive(transWall, true);
}

void OneBoxCtrlView::RefreshCount(int count) {
    if (eng::Text* t = lb_num.Get()) t->SetText(std::to_string(count));
    // A collector of depth 0 has nothing to fill; never divide by it.
    if (eng::Image* fill = nd_progress.Get())
        fill->SetFillAmount(maxCount > 0 ? static_cast<float>(count) / static_cast<float>(maxCount)
                                         : 0.0f);
    // Acts at once, ahead of the slide: at count 0 the panel goes before the drawer starts to
    // shut. The slide's callback sets the panel again at its end.
    SetActive(transSoloUI, count > 0);
    OpenBox(count != 0);
}

void OneBoxCtrlView::OpenBox(bool value) {
    // Going from count 3 to 2 asks for open again and stops here, so the drawer slides only when
    // the count reaches or leaves 0.
    if (isOpen == value) return;
    isOpen = value;
    // The earlier slide must end before its replacement starts, or both would move the same
    // drawer.
    slideTween_.Kill();
    eng::Transform* d = transDrawerOne.Get();
    if (!d) return;
    slideTween_ = Slide(*d, value).AppendCallback([this, value] { SetActive(transSoloUI, value); });
}

void OneBoxCtrlView::CloseOpenBox(float waitTime) {
    RunCloseOpen(
        transDrawerOne, waitTime, [this] { SetActive(transSoloUI, false); },
        [this] { SetActive(transSoloUI, true); });
}

bool OneBoxCtrlView::IsCounterShown() const {
    eng::Transform* t = transSoloUI.Get();
    return t && t->gameObject().IsActiveSelf();
}

std::string OneBoxCtrlView::CountText() const {
    eng::Text* t = lb_num.Get();
    return t ? std::string(t->GetText()) : std::string();
}

float OneBoxCtrlView::Fill() const {
    eng::Image* i = nd_progress.Get();
    return i ? i->FillAmount() : 0.0f;
}
