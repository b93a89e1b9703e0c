// The leaderboard list.
#include "game/ui/RankListView.h"

#include <utility>

#include "engine/scene/TemplateField.h"
#include "game/ui/UIRanking_board_Child.h"
#include "game/util/Util.h"

// Feeds the leaderboard's records to the engine's recycling list. SetItems stores the records and
// sets their count, and OnRowShown fills a row object from the record at its index. The
// registration function makes both component types known to the template registry.
RankListView::RankListView(const eng::RecyclingListDesc& desc) : eng::RecyclingListView(desc) {}

void RankListView::SetItems(std::vector<RankInfo> items) {
    items_ = std::move(items);
    // Set after the records are stored, so a row shown from within this call already reads the new
    // list.
    SetItemCount(static_cast<int>(items_.size()));
}

void RankListView::OnRowShown(eng::GameObject& row, int index) {
    eng::RecyclingListView::OnRowShown(row, index);
    // An index outside the records, such as 5 with five rows, gets the base handling and nothing
    // more.
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
    Util::AddMissingComponent<UIRanking_board_Child>(row).RefreshInfo(
        items_[static_cast<std::size_t>(index)], index);
}

void RegisterRankingComponents(eng::ComponentRegistry& registry) {
    const eng::EnumReader<eng::MovementType> movement{
        {"Unrestricted", eng::MovementType::Unrestricted}, {"Clamped", eng::MovementType::Clamped}};
    // The quoted names are what template data is matched against, so renaming one here means
    // changing the templates too.
    registry.Register<RankListView, eng::RecyclingListDesc>("RankListView")
        .Field("content", &eng::RecyclingListDesc::content)
        .Field("viewport", &eng::RecyclingListDesc::viewport)
        .Field("movementType", &eng::RecyclingListDesc::movementType, movement)
        .Field("inertia", &eng::RecyclingListDesc::inertia)
        .Field("decelerationRate", &eng::RecyclingListDesc::decelerationRate)
        .Field("rowTemplate", &eng::RecyclingListDesc::rowTemplate)
        .Field("rowHeight", &eng::RecyclingListDesc::rowHeight)
        .Field("spacing", &eng::RecyclingListDesc::spacing)
        .Field("paddingTop", &eng::RecyclingListDesc::paddingTop)
        .Field("paddingBottom", &eng::RecyclingListDesc::paddingBottom);
    registry.Register<UIRanking_board_Child>("UIRanking_board_Child");
}
