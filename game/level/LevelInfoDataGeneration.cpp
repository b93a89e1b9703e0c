// Level generation: SetLevelInfo, ReLoadItemIDList and their steps. Every draw comes from the one
// random generator, in exactly the order below, so a seed reproduces a board.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "game/ads/ADMgr.h"
#include "game/core/LogTool.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/progress/LocalSave.h"
#include "engine/core/Random.h"
#include "game/util/ComTool.h"
#include "game/util/Utils.h"

namespace {

// Builds a level's board from its table row. A pool of item types in threes is made, the
// collectors take their share, and the rest is shuffled, mixed with empty slots and laid out as
// drawer slots; at the end, rows of three equal slots are broken up and the drawer objects are
// created. The steps work in place on one list and rely on their order, since each needs the slot
// positions left by the one before. Upper bounds of random ranges are exclusive, as their use as
// indices shows, and adding, dropping or moving a draw changes the board a seed gives.
int Range(int min, int max) { return eng::Random::Range(min, max); }

void InsertAt(std::vector<int>& list, int position, int value) {
    list.insert(list.begin() + position, value);
}

}  // namespace

// Three drawers in one layer, read in threes: 0 1 1, then 1 0 2, then 0 2 2. Types 1 and 2 each
// occur three times. The nine slots are why RowProblem insists on 3 drawers for this level.
const std::vector<int>& LevelInfoData::FirstLevelBoard() {
    static const std::vector<int> board{0, 1, 1, 1, 0, 2, 0, 2, 2};
    return board;
}

std::vector<int> LevelInfoData::MakeItemPool(int itemCount, int itemMax) {
    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(std::max(0, itemCount)));
    for (int i = 0; i < itemCount; ++i) {
        const int kinds = itemMax - 1;
        // With itemMax 4 there are 3 kinds: indices 0 to 8 give 1 1 1 2 2 2 3 3 3, and index 9
        // starts again at 1. The separate case for kinds 0 avoids a division by zero.
        pool.push_back(kinds == 0 ? i / 3 + 1 : (i / 3) % kinds + 1);
    }
    return pool;
}

std::string LevelInfoData::RowProblem(const RefLevelConfig& row) {
    // AddNullItem puts 5 empty slots into each full layer. With one drawer, a layer of 3 slots
    // takes 3 entries and adds 5, so the remainder would grow by 2 per pass and the loop would not
    // end; with two drawers it shrinks by 1.
    if (row.LevelType == LevelType::Normal && row.Level != 1 && row.BoxCount < 2)
        return "a Normal level needs at least 2 drawers (BoxCount " + std::to_string(row.BoxCount) +
               "): its layers could never be filled";
    if (row.LevelType == LevelType::Normal && row.Level == 1 && row.BoxCount != 3)
        return "level 1 shows the fixed 3-drawer board and needs BoxCount 3 (BoxCount " +
               std::to_string(row.BoxCount) + ")";
    // InitBoxInfo creates no collector objects for a Down level, so items dealt to collectors
    // would have no place to be played.
    if (row.LevelType == LevelType::Down && row.OneBoxCounnt * row.OneBoxHirerarchy > 0)
        return "a Down level has no collectors to hold OneBoxCounnt x OneBoxHirerarchy items: it could never end";
    if (row.ItemCount < 0 || row.OneBoxCounnt < 0 || row.OneBoxHirerarchy < 0 || row.BoxCount < 0 ||
        row.UnlockBoxCount < 0)
        return "negative counts";
    // The generator's own bound, for any caller: the tables are held to the far smaller limits of
    // a cabinet (LevelRowLimits) before a row is played.
    if (row.BoxCount > MaxGeneratedCount || row.OneBoxCounnt > MaxGeneratedCount ||
        row.OneBoxHirerarchy > MaxGeneratedCount || row.ItemCount > MaxGeneratedItems)
        return "counts beyond any board (at most " + std::to_string(MaxGeneratedCount) + " drawers, collectors or collector items, " +
               std::to_string(MaxGeneratedItems) + " items)";
    return {};
}

void LevelInfoData::SetLevelInfo(const std::shared_ptr<RefLevelConfig>& rowPtr, int level) {
    if (!rowPtr) return;
    RefLevelConfig& row = *rowPtr;
    // Comes before the first assignment, so a refused row leaves Config, lists and counters as
    // they were.
    if (const std::string problem = RowProblem(row); !problem.empty()) {
        LogTool::ErrLog(*this, "level row " + std::to_string(row.Level) + " refused: " + problem);
        return;
    }
    // 1
    Config = rowPtr;
    // 2: each level number's start is reported once per installation.
    str_GameStartID = "str_GameStartID_" + std::to_string(level);
    // The key for this level has to be in place first, because both the read and the write-back
    // use it.
    SetGameStartID(LocalSave::GetInt(str_GameStartID, 0) == 1);
    if (!GameStartID()) {
        ADMgr::Instance().GameStart(std::to_string(level));
        SetGameStartID(true);
    }
    // 3: every third level may show one prop drawer until it has been shown.
    str_CanShowProp = std::string(App::SaveKey) + "_CanShowProp_" + std::to_string(level);
    // The two branches differ in their default: without a stored value the prop is off on ordinary
    // levels and on for every third. A stored 0 keeps it off there too.
    if (level % 3 != 0) {
        m_CanShowProp = LocalSave::GetInt(str_CanShowProp, 0) == 1;
    } else {
        m_CanShowProp = LocalSave::GetInt(str_CanShowProp, 1) == 1;
        // Gives 0 to 5. It is drawn only on every third level, so the later draws for a seed also
        // depend on the level number.
        ShowPropTimes = Range(0, ShowPropTimesMax);
    }
    SetCanShowProp(m_CanShowProp);
    // 4
    LeftSecTime.SetValueWithoutEvent(row.LevelTime);
    RemoveCount.SetValueWithoutEvent(0);
    GoldCount.SetValueWithoutEvent(0);
    FreeTime.SetValueWithoutEvent(0);
    // Unlike the counters above, this one notifies its listeners, and it does so while the item
    // lists still hold the previous layout.
    ComboCount.SetValue(0);
    ComboLeftTime = 0.0f;
    StarRatio = 1;
    // The scene's animations of the level before are gone with its scene: a busy flag they left
    // behind would refuse every prop of this level.
    MagicState = LevelState::Play;
    // 5
    InitUnlockBoxList();
    // 6
    std::vector<int> pool = MakeItemPool(row.ItemCount, LevelDesignData::ItemMax);
    // 7
    LoadOneBoxItemList(pool);
    // 8
    if (row.Level == 1) {
        BoxHierarchy = 1;
        ItemIDList = FirstLevelBoard();
    } else {
        LoadItemList(pool, 0);
    }
    // 9
    InitBoxInfo();
}

// Empty slots are dropped and dealt anew, so the number of layers can shrink as the board is
// cleared. Collectors keep their items. Only a Down level uses boxCount; a Normal one keeps its
// drawers.
void LevelInfoData::ReLoadItemIDList(int boxCount) {
    if (!Config || Config->Level == 1) return;
    std::vector<int> pool;
    pool.reserve(ItemIDList.size());
    for (const int id : ItemIDList)
        if (id != 0) pool.push_back(id);
    LoadItemList(pool, boxCount);
}

void LevelInfoData::InitUnlockBoxList() {
    std::vector<int> indices;
    for (int b = 0; b < Config->BoxCount; ++b) indices.push_back(b);
    // Taking the front of a shuffled list gives distinct drawers in a random unlock order. The
    // clamp keeps the cut inside the list when a row asks for more locks than it has drawers.
    indices = ComTool::ShuffleList(indices);
    const auto count = static_cast<std::size_t>(std::clamp(Config->UnlockBoxCount, 0, Config->BoxCount));
    UnlockBoxList.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(count));
}

// Moves c * d items from the pool into the collectors and leaves the remainder for the drawers.
// With 2 collectors of depth 3, six items are picked and each collector ends up with exactly
// three, which the k*D + L addressing of OneBoxIDList depends on.
void LevelInfoData::LoadOneBoxItemList(std::vector<int>& pool) {
    const int c = Config->OneBoxCounnt;
    const int d = Config->OneBoxHirerarchy;
    std::vector<std::vector<int>> boxes(static_cast<std::size_t>(std::max(0, c)));
    std::vector<int> open;
    for (int k = 0; k < c; ++k) open.push_back(k);
    if (c * d > 0) {
        std::vector<int> picked;
        for (int n = 0; n < c * d; ++n) {
            const int v = Utils::RandomValue(pool);
            picked.push_back(v);
            // Removes one copy only; the other items of that type stay in the pool, so their total
            // over drawers and collectors is unchanged.
            if (const auto it = std::find(pool.begin(), pool.end(), v); it != pool.end()) pool.erase(it);
        }
        // Dealing in ascending order means that the ids within each collector never decrease from
        // layer 0 to the last.
        std::sort(picked.begin(), picked.end());
        for (const int item : picked) {
            const int k = Range(0, static_cast<int>(open.size()));
            const int box = open[static_cast<std::size_t>(k)];
            auto& stack = boxes[static_cast<std::size_t>(box)];
            stack.push_back(item);
            // A full collector leaves the draw, so the range shrinks and no stack can exceed d.
            if (static_cast<int>(stack.size()) == d) open.erase(open.begin() + k);
        }
    }
    OneBoxIDList.clear();
    for (const auto& stack : boxes) OneBoxIDList.insert(OneBoxIDList.end(), stack.begin(), stack.end());
}

void LevelInfoData::LoadItemList(std::vector<int>& pool, int boxCount) {
    switch (Config->LevelType) {
        case LevelType::Normal: {
            const int s = Config->BoxCount * 3;
            RandomOneItemList(pool);
            // Empty slots shift everything behind them, so they go in before the exchange between
            // layers, which needs final positions. Breaking up rows comes last because the
            // exchange can itself bring three equal items together.
            AddNullItem(pool, s);
            BoxHierarchy = MakeSureHierarchy(pool, s);
            HierarchyExhange(pool, s, 3);
            CheckOutItemIDList(pool, s);
            ItemIDList = pool;
            return;
        }
        case LevelType::Down: {
            RandomOneItemList(pool);
            int n = 0;
            if (boxCount <= 0) {
                // For 30 items: 30 / 3 = 10 groups, half of that is 5, rounded up to a multiple of
                // 3 gives 6 empty slots, so 36 slots or 12 drawers.
                n = static_cast<int>(std::ceil(static_cast<double>(static_cast<int>(pool.size()) / 3) * 0.5));
                if (n % 3 != 0) n = n + 3 - n % 3;
            } else {
                // Fills up to the requested drawers: 20 items on 12 drawers get 36 - 20 = 16 empty
                // slots. With more items than slots none are added.
                n = std::max(0, boxCount * 3 - static_cast<int>(pool.size()));
            }
            AddDownNullItem(pool, n);
            BoxHierarchy = 1;
            CheckOutDownItemIDList(pool);
            ItemIDList = pool;
            // Only the sort-all path passes a positive boxCount; during SetLevelInfo the drawers
            // are built by its own last step.
            if (boxCount > 0) InitBoxInfo();
            return;
        }
    }
    LogTool::ErrLog(*this, "not find LevelType:" + std::to_string(static_cast<int>(Config->LevelType)));
}

// Sorts equal items together, then swaps one random item of each group of three with one of the
// next group. With 9 items, group 0 trades with group 1, then group 1 with group 2, so an item can
// travel several groups while most stay near their own kind. Fewer than 6 items are only sorted.
void LevelInfoData::RandomOneItemList(std::vector<int>& list) {
    // A fresh pool is dealt sorted already.
    if (!std::is_sorted(list.begin(), list.end())) std::sort(list.begin(), list.end());
    const int length = static_cast<int>(list.size());
    const int m = length / 3 - 1;
    for (int i = 0; i < m; ++i) {
        const int r1 = Range(0, 3);
        const int r2 = Range(0, 3);
        const int p = 3 * i + r1;
        int q = 3 * i + 3 + r2;
        if (q >= length) q = length - 1;
        std::swap(list[static_cast<std::size_t>(p)], list[static_cast<std::size_t>(q)]);
    }
}

// Spreads empty slots so that the list ends as whole layers; rest counts the entries from the
// current layer on. With 12 slots per layer and 30 items, rest goes 30, 23, 16, 9 as three layers
// get 5 empties each, then 3 more fill the fourth: 48 slots in all.
void LevelInfoData::AddNullItem(std::vector<int>& list, int slotsPerLayer) {
    const int s = slotsPerLayer;
    int rest = static_cast<int>(list.size());
    int layer = 0;
    while (rest >= s) {
        const int k = Range(RandomMinValue, RandomMaxValue);
        for (int n = 0; n < k; ++n) InsertAt(list, Range(layer * s, (layer + 1) * s), 0);
        rest = rest - s + k;
        ++layer;
    }
    for (int n = 0; n < s - rest; ++n)
        InsertAt(list, Range(layer * s, static_cast<int>(list.size())), 0);
}

int LevelInfoData::MakeSureHierarchy(const std::vector<int>& list, int slotsPerLayer) const {
    return static_cast<int>(std::ceil(static_cast<float>(list.size()) / static_cast<float>(slotsPerLayer)));
}

void LevelInfoData::HierarchyExhange(std::vector<int>& list, int slotsPerLayer, int count) {
    const int s = slotsPerLayer;
    const int length = static_cast<int>(list.size());
    for (int i = 0; i < s - 1; ++i) {
        for (int n = 0; n < count; ++n) {
            const int p = Range(i * s, (i + 1) * s);
            const ItemPosInfo pos = GetPosInfoInBox(p);
            // The slot directly behind p, same drawer and column one layer deeper: with 12 slots
            // per layer, 17 leads to 29.
            const int q = GetItemIndex(ItemPosInfo(pos.boxIndex, pos.lieIndex, pos.layerIndex + 1));
            // The length test has to stand first; as p is smaller than q, it covers both reads.
            // Empty slots are not exchanged, so each layer keeps its number of them. The draw
            // above is spent even when the pair is skipped.
            if (q >= length || list[static_cast<std::size_t>(q)] == 0 || list[static_cast<std::size_t>(p)] == 0)
                continue;
            std::swap(list[static_cast<std::size_t>(p)], list[static_cast<std::size_t>(q)]);
        }
    }
}

void LevelInfoData::CheckOutItemIDList(std::vector<int>& list, int slotsPerLayer) {
    BreakMatchingRows(list, slotsPerLayer, true);
}

void LevelInfoData::AddDownNullItem(std::vector<int>& list, int count) {
    // The position is always before the current last entry, so no empty slot lands behind the last
    // item.
    for (int n = 0; n < count; ++n) InsertAt(list, Range(0, static_cast<int>(list.size())), 0);
}

void LevelInfoData::CheckOutDownItemIDList(std::vector<int>& list) { BreakMatchingRows(list, 0, false); }

// Walks the rows of three once and, in each row of equal values, swaps one slot with a different
// value elsewhere. One differing value is enough to break the row. Earlier rows are not visited
// again, which is why a partner that would complete a new matching row is used only when there is
// no other.
void LevelInfoData::BreakMatchingRows(std::vector<int>& list, int slotsPerLayer, bool keepLastLayerEmptyRows) {
    const int length = static_cast<int>(list.size());
    if (length < 3) return;
    auto at = [&](int i) -> int& { return list[static_cast<std::size_t>(i)]; };
    // Would putting v at t make t's row match? Such a partner is passed over while another exists,
    // so breaking one row never builds the next one.
    auto makesMatch = [&](int t, int v) {
        const int g = t / 3 * 3;
        if (g + 2 >= length) return false;
        for (int i = g; i < g + 3; ++i)
            if (i != t && at(i) != v) return false;
        return true;
    };
    for (int j = 0; j < length / 3; ++j) {
        const int a = at(3 * j);
        if (a != at(3 * j + 1) || a != at(3 * j + 2)) continue;
        // In a list of 48 with 12 slots per layer, three empty slots in a row are broken up below
        // index 36 and left alone from there on.
        if (keepLastLayerEmptyRows && a == 0 && !(3 * j < length - slotsPerLayer)) continue;
        const bool upward = j == 0;
        // Row 0 has nothing before it, so it gives up its last slot and searches forward; other
        // rows give up their first slot and search backward first.
        const int from = upward ? 2 : 3 * j;
        const int v = at(from);
        // The searched side first (upward for row 0, downward otherwise); the far side only as a
        // place for the v that does not build another matching row.
        int first = -1;
        int chosen = -1;
        // With slots 3 to 8 holding 4 4 7 4 4 4, row 2 looks for a partner for its 4. Slot 5
        // differs, but a 4 there would complete row 1, so it is only remembered in first and the
        // search goes on.
        auto consider = [&](int t) {
            if (at(t) == v) return false;
            if (first < 0) first = t;
            if (makesMatch(t, v)) return false;
            chosen = t;
            return true;
        };
        if (upward) {
            for (int t = 3; t < length && !consider(t);) ++t;
        } else {
            bool found = false;
            for (int t = 3 * j - 1; t >= 0 && !found; --t) found = consider(t);
            const int searchedFirst = first;
            for (int t = 3 * j + 3; t < length && !found; ++t) found = consider(t);
            if (!found && searchedFirst >= 0) first = searchedFirst;
        }
        if (chosen < 0) chosen = first;
        // Reached when the entire list holds one value, so no swap could change anything.
        if (chosen < 0) {
            LogTool::WarnLog(*this, "row " + std::to_string(j) + " of a single item type cannot be broken up");
            continue;
        }
        at(from) = at(chosen);
        at(chosen) = v;
    }
}

void LevelInfoData::InitBoxInfo() {
    BoxInfoList.clear();
    OneBoxInfoList.clear();
    switch (Config->LevelType) {
        case LevelType::Normal: {
            // Every drawer reads the same stored prop and writes it back: read it once.
            const PropState prop = BoxInfo::LoadPropState();
            BoxInfoList.reserve(static_cast<std::size_t>(std::max(0, Config->BoxCount)));
            for (int b = 0; b < Config->BoxCount; ++b) {
                const bool locked = std::find(UnlockBoxList.begin(), UnlockBoxList.end(), b) != UnlockBoxList.end();
                BoxInfoList.push_back(std::make_shared<BoxInfo>(b, locked ? LockedBoxUnlockCount : 0, BoxType::Normal, prop));
            }
            for (int k = 0; k < Config->OneBoxCounnt; ++k) OneBoxInfoList.emplace_back(Config->OneBoxHirerarchy, k);
            return;
        }
        case LevelType::Down: {
            if (ItemIDList.size() >= 3) {
                const PropState prop = BoxInfo::LoadPropState();
                const int boxes = static_cast<int>(ItemIDList.size()) / 3;
                for (int b = 0; b < boxes; ++b) BoxInfoList.push_back(std::make_shared<BoxInfo>(b, 0, BoxType::Normal, prop));
            }
            // The layout queries take their dimensions from Config, so the count has to follow the
            // list: 36 slots make 12 drawers.
            Config->BoxCount = static_cast<int>(BoxInfoList.size());
            return;
        }
    }
    LogTool::ErrLog(*this, "not find LevelType:" + std::to_string(static_cast<int>(Config->LevelType)));
}
