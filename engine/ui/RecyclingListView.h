// A vertical scroll list over many items with only as many row objects as can be seen at once
// (the viewport's height in rows, plus one): rows that scroll out are reused for the items that
// scroll in, and each time a row is given an item it is shown through OnRowShown / onRowShown.
// Jumps and smooth scrolls put an item at the top of the viewport (clamped at the list's ends).
// The content must be a child of the viewport; the list anchors it and its rows to the top.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/ScrollRect.h"

namespace eng {

struct RecyclingListDesc {
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;  // none: the list's own rectangle
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    std::shared_ptr<const Template> rowTemplate;  // rows are made from it unless a factory is set
    float rowHeight = 100.0f;
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
};

class RecyclingListView : public ScrollRect {
public:
    using RowFactory = std::function<GameObject&(GameObject& content)>;
    using Curve = std::function<float(float)>;

    explicit RecyclingListView(const RecyclingListDesc& desc = {});

    // Called after OnRowShown each time a row is given an item (and on refresh).
    std::function<void(GameObject& row, int index)> onRowShown;

    // How new rows are made under the content (instead of the row template).
    void SetRowFactory(RowFactory factory) { factory_ = std::move(factory); }
    void SetRowTemplate(std::shared_ptr<const Template> row) {
        listDesc_.rowTemplate = std::move(row);
    }
    float RowHeight() const { return listDesc_.rowHeight; }
    void SetRowHeight(float height);
    void SetSpacing(float spacing);

    // Sets the number of items (negative counts as 0), keeps the scroll position where it still
    // fits and shows every visible row again, as the data may have changed.
    void SetItemCount(int count);
    int ItemCount() const { return count_; }

    // Puts item `index` at the top of the viewport at once (clamped to the items and the ends).
    void ScrollTo(int index);
    // The same over `duration` seconds of unscaled time, shaped by `curve` (linear when empty).
    // A drag or a jump stops it.
    void SmoothScrollTo(int index, float duration, Curve curve = {});
    bool IsSmoothScrolling() const { return smoothing_; }
    // Shows every visible row again with its item.
    void RefreshVisibleRows();

    // How far the content's top is scrolled above the viewport's top, in content units.
    float ScrollOffset() const;
    // The scroll offset that puts item `index` at the top (clamped).
    float OffsetOfItem(int index) const;
    // Visible items; first > last when there is none.
    int FirstVisibleIndex() const;
    int LastVisibleIndex() const;
    // Row objects made so far (they are reused, never destroyed by the list).
    std::size_t RowCount() const { return rows_.size(); }
    // The row showing item `index`, or nullptr when it is not visible.
    GameObject* RowFor(int index) const;

    // Advances a smooth scroll and inertia, then reassigns rows.
    void Tick(float dt) override;
    void OnBeginDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    // The game's list derives and fills the row for its item here.
    virtual void OnRowShown(GameObject& row, int index);

private:
    struct Row {
        WeakRef<GameObject> object;
        int index = -1;
    };
    float Stride() const { return listDesc_.rowHeight + listDesc_.spacing; }
    float ViewHeight() const;
    float MaxOffset() const;
    void LayoutContent();
    void SetOffset(float offset);
    void UpdateRows(bool showAll);
    GameObject* MakeRow();
    void Show(Row& row, int index);

    RecyclingListDesc listDesc_;
    RowFactory factory_;
    int count_ = 0;
    std::vector<Row> rows_;
    bool smoothing_ = false;
    float smoothFrom_ = 0.0f;
    float smoothTo_ = 0.0f;
    float smoothTime_ = 0.0f;
    float smoothDuration_ = 0.0f;
    Curve curve_;
    bool warnedNoRow_ = false;
};

}  // namespace eng
