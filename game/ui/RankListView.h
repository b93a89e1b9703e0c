// The settlement window's leaderboard: the engine's recycling list over a list of RankInfo rows;
// each row object carries a UIRanking_board_Child (added when its template has none), refreshed
// whenever the list gives it an item. Scrolls on unscaled time. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "game/ui/RankInfo.h"

class RankListView : public eng::RecyclingListView {
public:
    explicit RankListView(const eng::RecyclingListDesc& desc = {});

    // Replaces the rows (the scroll position is kept where it still fits).
    void SetItems(std::vector<RankInfo> items);
    const std::vector<RankInfo>& Items() const { return items_; }

protected:
    void OnRowShown(eng::GameObject& row, int index) override;

private:
    std::vector<RankInfo> items_;
};

// "RankListView" (with the recycling list's fields) and "UIRanking_board_Child" for templates.
void RegisterRankingComponents(
    eng::ComponentRegistry& registry = eng::ComponentRegistry::Default());
