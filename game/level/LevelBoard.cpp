// Exact boards for tests and the console.
#include "game/level/LevelBoard.h"

#include <algorithm>
#include <cstddef>

#include "game/level/LevelInfoData.h"
#include "game/tables/RefLevelConfig.h"

namespace {

// Turns a hand-written board description into level model state in two stages. BoardProblem checks
// sizes, signs and indices and returns the first problem as text, using this helper for the three
// drawer index lists. ApplyBoard stops on such a text; otherwise it builds the row with
// MakeBoardRow, copies the lists, and rebuilds drawers and collectors. Its later indexing has no
// checks of its own, so it depends on validation coming first.
bool AllIndicesBelow(const std::vector<int>& list, int limit) {
    return std::all_of(list.begin(), list.end(), [&](int i) { return i >= 0 && i < limit; });
}

}  // namespace

// The order of checks matters: negative counts are refused before the casts to size_t, which would
// turn them into huge values, and the limit of 1000 keeps the slot product at 3,000,000 or less.
std::string BoardProblem(const LevelBoard& b) {
    if (b.boxCount < 0 || b.oneBoxCount < 0 || b.oneBoxDepth < 0 || b.layers < 0)
        return "counts must not be negative";
    if (b.boxCount > 1000 || b.layers > 1000 || b.oneBoxCount > 1000 || b.oneBoxDepth > 1000)
        return "counts above 1000 are not a board";
    // Three slots per drawer per layer: 2 layers of 3 drawers need 18 entries, with empty slots
    // written as 0.
    const auto slots = static_cast<std::size_t>(b.layers) * static_cast<std::size_t>(b.boxCount) * 3;
    if (b.items.size() != slots)
        return "items holds " + std::to_string(b.items.size()) + " entries, layers x boxCount x 3 = " +
               std::to_string(slots);
    const auto oneSlots = static_cast<std::size_t>(b.oneBoxCount) * static_cast<std::size_t>(b.oneBoxDepth);
    if (b.oneBoxItems.size() != oneSlots)
        return "oneBoxItems holds " + std::to_string(b.oneBoxItems.size()) +
               " entries, oneBoxCount x oneBoxDepth = " + std::to_string(oneSlots);
    const auto negative = [](int v) { return v < 0; };
    if (std::any_of(b.items.begin(), b.items.end(), negative) ||
        std::any_of(b.oneBoxItems.begin(), b.oneBoxItems.end(), negative))
        return "item types must be 0 (empty) or positive";
    // An empty list is accepted and means that no drawer is locked.
    if (!b.unlockCounts.empty() && b.unlockCounts.size() != static_cast<std::size_t>(b.boxCount))
        return "unlockCounts needs one entry per drawer (" + std::to_string(b.boxCount) + ")";
    if (std::any_of(b.unlockCounts.begin(), b.unlockCounts.end(), negative))
        return "unlock counts must not be negative";
    if (!AllIndicesBelow(b.unlockOrder, b.boxCount)) return "unlockOrder names a drawer that does not exist";
    if (!AllIndicesBelow(b.specialBoxes, b.boxCount)) return "specialBoxes names a drawer that does not exist";
    if (!AllIndicesBelow(b.propBoxes, b.boxCount)) return "propBoxes names a drawer that does not exist";
    if (b.levelType != LevelType::Normal && b.levelType != LevelType::Down) return "unknown levelType";
    return {};
}

std::shared_ptr<RefLevelConfig> MakeBoardRow(const LevelBoard& b) {
    auto row = std::make_shared<RefLevelConfig>();
    row->Level = b.level;
    row->BoxID = b.boxID;
    row->BoxCount = b.boxCount;
    row->UnlockBoxCount = 0;
    row->OneBoxCounnt = b.oneBoxCount;
    row->OneBoxHirerarchy = b.oneBoxDepth;
    const auto count = [](const std::vector<int>& v) {
        return static_cast<int>(std::count_if(v.begin(), v.end(), [](int x) { return x != 0; }));
    };
    // Only non-zero entries count as items, so {5, 0, 5} adds 2.
    row->ItemCount = count(b.items) + count(b.oneBoxItems);
    row->LevelType = b.levelType;
    row->LevelTime = b.levelTime;
    // Counts locked drawers, not the unlock steps they need: {0, 4, 2} gives 2.
    for (const int c : b.unlockCounts) row->UnlockBoxCount += c > 0 ? 1 : 0;
    return row;
}

// Validation comes before the first write, so a refused board leaves the model untouched.
std::string ApplyBoard(LevelInfoData& data, const LevelBoard& b) {
    if (std::string problem = BoardProblem(b); !problem.empty()) return problem;
    data.Config = MakeBoardRow(b);
    data.BoxHierarchy = b.layers;
    data.ItemIDList = b.items;
    data.OneBoxIDList = b.oneBoxItems;
    data.UnlockBoxList = b.unlockOrder;
    // Without an explicit order, locked drawers are listed by index: unlockCounts {0, 4, 2} gives
    // {1, 2}. A given order is kept as written and is not compared with the locks.
    if (data.UnlockBoxList.empty()) {
        for (int i = 0; i < static_cast<int>(b.unlockCounts.size()); ++i)
            if (b.unlockCounts[static_cast<std::size_t>(i)] > 0) data.UnlockBoxList.push_back(i);
    }
    data.BoxInfoList.clear();
    data.OneBoxInfoList.clear();
    for (int i = 0; i < b.boxCount; ++i) {
        const int locked = b.unlockCounts.empty() ? 0 : b.unlockCounts[static_cast<std::size_t>(i)];
        // This constructor reads the stored prop kind for each drawer, so the board's drawers take
        // that value from storage and not from the description.
        data.BoxInfoList.push_back(std::make_shared<BoxInfo>(i, locked, BoxType::Normal));
    }
    for (const int i : b.specialBoxes) data.BoxInfoList[static_cast<std::size_t>(i)]->isShowSpecial = true;
    for (const int i : b.propBoxes) data.BoxInfoList[static_cast<std::size_t>(i)]->isShowProp = true;
    for (int k = 0; k < b.oneBoxCount; ++k) data.OneBoxInfoList.emplace_back(b.oneBoxDepth, k);
    // The values are set without events, so observers are not notified while the board is being
    // installed.
    data.LeftSecTime.SetValueWithoutEvent(b.levelTime);
    data.RemoveCount.SetValueWithoutEvent(0);
    data.GoldCount.SetValueWithoutEvent(0);
    data.FreeTime.SetValueWithoutEvent(0);
    data.ComboCount.SetValueWithoutEvent(0);
    data.ComboLeftTime = 0.0f;
    data.StarRatio = 1;
    return {};
}
