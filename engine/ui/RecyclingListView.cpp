// Row recycling, jumps and smooth scrolls of the vertical list.
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Takes the description as a parameter because it runs in the constructor's initialiser list,
// before listDesc_ is set.
ScrollRectDesc ScrollDescOf(const RecyclingListDesc& d) {
    ScrollRectDesc s;
    s.content = d.content;
    s.viewport = d.viewport;
    s.horizontal = false;
    s.vertical = true;
    s.movementType = d.movementType;
    s.inertia = d.inertia;
    s.decelerationRate = d.decelerationRate;
    return s;
}
}  // namespace

RecyclingListView::RecyclingListView(const RecyclingListDesc& desc)
    : ScrollRect(ScrollDescOf(desc)), listDesc_(desc) {}

void RecyclingListView::Awake() {
    LayoutContent();
}

void RecyclingListView::SetRowHeight(float height) {
    listDesc_.rowHeight = std::max(height, 1.0f);
    LayoutContent();
    // A full update, because rows already on screen must also move to their new places.
    UpdateRows(true);
}

void RecyclingListView::SetSpacing(float spacing) {
    listDesc_.spacing = std::max(spacing, 0.0f);
    LayoutContent();
    UpdateRows(true);
}

float RecyclingListView::ViewHeight() const {
    RectTransform* v = Viewport();
    return v ? v->Size().y : 0.0f;
}

// Content 1000 high in a view of 300 can scroll by 700; content that fits gives 0.
float RecyclingListView::MaxOffset() const {
    RectTransform* c = Content();
    return c ? std::max(0.0f, c->Size().y - ViewHeight()) : 0.0f;
}

// The content hangs from the viewport's top edge by its top pivot with y up, so its anchored y is
// the distance scrolled down.
float RecyclingListView::ScrollOffset() const {
    RectTransform* c = Content();
    return c ? c->AnchoredPosition().y : 0.0f;
}

// With padding 10 and a stride of 50, item 3 is at 160. Items near the end are clamped to
// MaxOffset, so they do not reach the top of the view. An empty list is treated as index 0.
float RecyclingListView::OffsetOfItem(int index) const {
    index = std::clamp(index, 0, std::max(count_ - 1, 0));
    return std::clamp(listDesc_.paddingTop + static_cast<float>(index) * Stride(), 0.0f,
                      MaxOffset());
}

void RecyclingListView::LayoutContent() {
    RectTransform* c = Content();
    if (!c) return;
    // The last row has no gap after it, so one spacing comes off: 3 rows with stride 50, spacing
    // 10 and paddings of 5 need 5 + 150 - 10 + 5 = 150.
    const float height = count_ > 0 ? listDesc_.paddingTop + static_cast<float>(count_) * Stride() -
                                          listDesc_.spacing + listDesc_.paddingBottom
                                    : listDesc_.paddingTop + listDesc_.paddingBottom;
    c->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    c->SetPivot({0.5f, 1.0f});
    c->SetSizeDelta({0.0f, height});
    SetOffset(ScrollOffset());
}

void RecyclingListView::SetOffset(float offset) {
    if (RectTransform* c = Content()) SetContentPosition({c->AnchoredPosition().x, offset});
}

void RecyclingListView::SetItemCount(int count) {
    count_ = std::max(count, 0);
    LayoutContent();
    UpdateRows(true);
}

// Finds the first row whose bottom edge lies strictly below the top of the view. With no padding,
// rows of 40, stride 50 and offset 90, the quotient is 1 and the result 2, since row 1 ends
// exactly at 90.
int RecyclingListView::FirstVisibleIndex() const {
    const float first =
        std::floor((ScrollOffset() - listDesc_.paddingTop - listDesc_.rowHeight) / Stride()) + 1.0f;
    return std::max(0, static_cast<int>(first));
}

// Finds the last row whose top edge lies strictly above the bottom of the view: offset 90 plus
// view 110 over stride 50 is 4, giving 3, as row 4 would only start at 200. An empty list gives at
// most -1, so UpdateRows shows nothing.
int RecyclingListView::LastVisibleIndex() const {
    const float last =
        std::ceil((ScrollOffset() + ViewHeight() - listDesc_.paddingTop) / Stride()) - 1.0f;
    return std::min(count_ - 1, static_cast<int>(last));
}

GameObject* RecyclingListView::RowFor(int index) const {
    for (const Row& row : rows_)
        if (row.index == index && row.object) return row.object.Get();
    return nullptr;
}

void RecyclingListView::ScrollTo(int index) {
    // A smooth scroll left running would overwrite this jump on the next Tick.
    smoothing_ = false;
    StopMovement();
    SetOffset(OffsetOfItem(index));
    UpdateRows(false);
}

void RecyclingListView::SmoothScrollTo(int index, float duration, Curve curve) {
    // Also keeps Tick from dividing by a zero duration.
    if (duration <= 0.0f) {
        ScrollTo(index);
        return;
    }
    StopMovement();
    smoothing_ = true;
    smoothFrom_ = ScrollOffset();
    // The target is fixed now; later changes to the item count or row height do not move it.
    smoothTo_ = OffsetOfItem(index);
    smoothTime_ = 0.0f;
    smoothDuration_ = duration;
    curve_ = std::move(curve);
}

void RecyclingListView::RefreshVisibleRows() {
    UpdateRows(true);
}

void RecyclingListView::OnBeginDrag(PointerEventData& data) {
    // Otherwise Tick would keep pulling the content away from the pointer.
    smoothing_ = false;
    ScrollRect::OnBeginDrag(data);
}

void RecyclingListView::Tick(float dt) {
    if (smoothing_ && dt > 0.0f) {
        smoothTime_ += dt;
        const float p = std::min(smoothTime_ / smoothDuration_, 1.0f);
        // Without a curve the motion is linear: from 100 to 500, a quarter of the time gives 200.
        const float shaped = curve_ ? curve_(p) : p;
        SetOffset(smoothFrom_ + (smoothTo_ - smoothFrom_) * shaped);
        if (p >= 1.0f) {
            // Lands on the exact target even when the curve does not end at 1.
            SetOffset(smoothTo_);
            smoothing_ = false;
        }
    }
    ScrollRect::Tick(dt);
    // Comes after the base Tick so that the rows match wherever it leaves the content.
    UpdateRows(false);
}

GameObject* RecyclingListView::MakeRow() {
    RectTransform* c = Content();
    if (!c) return nullptr;
    // A factory takes precedence over the template.
    if (factory_) return &factory_(c->gameObject());
    if (listDesc_.rowTemplate)
        return &listDesc_.rowTemplate->Instantiate(gameObject().scene(), &c->gameObject());
    // UpdateRows asks again on each Tick while a row is lacking, so the warning is limited to one.
    if (!warnedNoRow_) {
        warnedNoRow_ = true;
        Log::Warning("RecyclingListView \"" + gameObject().Path() +
                     "\" has neither a row template nor a row factory");
    }
    return nullptr;
}

// Places the row before activating it and calling the hooks, so they see it in position. The y is
// negative because rows hang down from the content's top: padding 10, stride 50 and index 2 give
// -110. The row keeps its own x and width delta.
void RecyclingListView::Show(Row& row, int index) {
    row.index = index;
    GameObject& object = *row.object;
    if (auto* rect = RectTransform::Of(&object.transform())) {
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({rect->SizeDelta().x, listDesc_.rowHeight});
        rect->SetAnchoredPosition({rect->AnchoredPosition().x,
                                   -(listDesc_.paddingTop + static_cast<float>(index) * Stride())});
    }
    if (!object.IsActiveSelf()) object.SetActive(true);
    OnRowShown(object, index);
    if (onRowShown) onRowShown(object, index);
}

void RecyclingListView::OnRowShown(GameObject&, int) {}

// Without `showAll`, rows still in view are left alone and only those entering are placed and
// announced; with it, each visible row goes through Show again. Hidden rows stay in rows_ for
// reuse, with index -1.
void RecyclingListView::UpdateRows(bool showAll) {
    if (!Content()) return;
    std::erase_if(rows_, [](const Row& row) { return !row.object; });
    const int first = FirstVisibleIndex();
    const int last = LastVisibleIndex();
    // Rows that left the view are released first, so the loop below can reuse them before making
    // new ones.
    for (Row& row : rows_) {
        if (row.index >= first && row.index <= last) continue;
        row.index = -1;
        if (row.object->IsActiveSelf()) row.object->SetActive(false);
    }
    for (int i = first; i <= last; ++i) {
        auto shown =
            std::find_if(rows_.begin(), rows_.end(), [i](const Row& r) { return r.index == i; });
        if (shown != rows_.end()) {
            if (showAll) Show(*shown, i);
            continue;
        }
        auto free =
            std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.index < 0; });
        if (free == rows_.end()) {
            GameObject* made = MakeRow();
            if (!made) return;
            rows_.push_back({made, -1});
            // push_back may have moved the storage, so the iterator is taken afresh.
            free = rows_.end() - 1;
        }
        Show(*free, i);
    }
}

}  // namespace eng
