// LevelInfoData: state, stored flags and the slot queries over the layer-major drawer list and
// the collector-major collector list.
#include "game/level/LevelInfoData.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "game/core/LogTool.h"
#include "game/progress/LocalSave.h"

// Answers what lies in which slot of the level and changes it, translating between slot addresses
// and positions in two flat lists. An address with oneBoxIndex -1 means a drawer slot in
// ItemIDList, any other a collector slot in OneBoxIDList. Reads and writes both go through
// GetItemIndex, which takes its dimensions from Config, so Config and the lists have to belong to
// the same level. Without a Config the dimensions are 0 and no address is valid. Item 0 stands for
// an empty slot throughout.
LevelInfoData::LevelInfoData() = default;

void LevelInfoData::Init() {
    State.SetValueWithoutEvent(LevelState::Init);
    stateLog_ = State.Register([](const LevelState& state) { eng::Log::Info(ToString(state)); });
}

// Writes under the current str_CanShowProp, which SetLevelInfo renames for each level, so the key
// has to be set before this call.
void LevelInfoData::SetCanShowProp(bool value) {
    m_CanShowProp = value;
    LocalSave::SetInt(str_CanShowProp, value ? 1 : 0);
}

void LevelInfoData::SetGameStartID(bool value) {
    m_GameStartID = value;
    LocalSave::SetInt(str_GameStartID, value ? 1 : 0);
}

int LevelInfoData::BoxCount() const { return Config ? Config->BoxCount : 0; }
int LevelInfoData::SlotsPerLayer() const { return BoxCount() * 3; }
int LevelInfoData::OneBoxDepth() const { return Config ? Config->OneBoxHirerarchy : 0; }
int LevelInfoData::OneBoxCount() const { return Config ? Config->OneBoxCounnt : 0; }

// Inverse of GetItemIndex for drawers. With 4 drawers a layer has 12 slots, so index 17 gives
// layer 1, remainder 5, hence drawer 1, column 2.
ItemPosInfo LevelInfoData::GetPosInfoInBox(int index) const {
    const int s = SlotsPerLayer();
    if (s <= 0) return ItemPosInfo::EmptyPosInfo;
    const int layer = index / s;
    const int r = index - layer * s;
    return ItemPosInfo(r / 3, r % 3, layer);
}

ItemPosInfo LevelInfoData::GetPosInfoInOneBox(int index) const {
    const int d = OneBoxDepth();
    if (d <= 0) return ItemPosInfo::EmptyPosInfo;
    // With a depth of 5, index 13 is collector 2, layer 3.
    return ItemPosInfo(index / d, index % d);
}

int LevelInfoData::GetItemIndex(const ItemPosInfo& pos) const {
    // Drawer 1, column 2, layer 1 of 4 drawers gives (1 * 4 + 1) * 3 + 2 = 17.
    if (pos.oneBoxIndex == -1) return (pos.layerIndex * BoxCount() + pos.boxIndex) * 3 + pos.lieIndex;
    const int d = OneBoxDepth();
    if (pos.layerIndex >= d) {
        LogTool::WarnLog(*this, "itemPosInfo.layerIndex >= Config.OneBoxHirerarchy layerIndex:" +
                                    std::to_string(pos.layerIndex) +
                                    " OneBoxHirerarchy:" + std::to_string(d));
        return -1;
    }
    return pos.oneBoxIndex * d + pos.layerIndex;
}

int LevelInfoData::GetItemID(const ItemPosInfo& pos) const {
    const int index = GetItemIndex(pos);
    if (pos.oneBoxIndex == -1) {
        // Tested before the other bounds so that looking one layer past the last simply finds
        // nothing, without an error.
        if (index >= static_cast<int>(ItemIDList.size())) return 0;
        // The index alone is not enough: column 3 of drawer 0 would yield index 3, which is column
        // 0 of drawer 1.
        if (index < 0 || pos.lieIndex < 0 || pos.lieIndex > 2 || pos.boxIndex < 0 ||
            pos.boxIndex >= BoxCount()) {
            LogTool::ErrLog(*this, "ArgumentOutOfRangeException index:" + std::to_string(index));
            return 0;
        }
        return ItemIDList[static_cast<std::size_t>(index)];
    }
    // GetItemIndex has already warned about a layer that is too deep, so no second message is
    // logged.
    if (index == -1) return 0;
    if (index < 0 || index >= static_cast<int>(OneBoxIDList.size()) || pos.layerIndex < 0) {
        LogTool::ErrLog(*this, "ArgumentOutOfRangeException index:" + std::to_string(index));
        return 0;
    }
    return OneBoxIDList[static_cast<std::size_t>(index)];
}

void LevelInfoData::ChangeItemID(const ItemPosInfo& pos, int itemID) {
    // Stricter than reading: a drawer slot past the end reads as 0 without a message, but writing
    // to it is refused with an error.
    if (!IsValidPos(pos)) {
        LogTool::ErrLog(*this, "ArgumentOutOfRangeException " + pos.ToString());
        return;
    }
    const auto index = static_cast<std::size_t>(GetItemIndex(pos));
    auto& list = pos.oneBoxIndex == -1 ? ItemIDList : OneBoxIDList;
    if (index < list.size()) list[index] = itemID;
}

std::vector<ItemPosInfo> LevelInfoData::GetPosInfoListByItemID(int itemID) const {
    std::vector<ItemPosInfo> result;
    for (std::size_t i = 0; i < ItemIDList.size(); ++i)
        if (ItemIDList[i] == itemID) result.push_back(GetPosInfoInBox(static_cast<int>(i)));
    for (std::size_t i = 0; i < OneBoxIDList.size(); ++i)
        if (OneBoxIDList[i] == itemID) result.push_back(GetPosInfoInOneBox(static_cast<int>(i)));
    return result;
}

int LevelInfoData::GetOneBoxItemCount(int oneBoxIndex) const {
    int count = 0;
    for (int layer = 0; layer < OneBoxDepth(); ++layer) {
        // A gap ends the count: layers holding 5, 0, 7 count as 1, although
        // CheckOneBoxInfoEmptyItem still calls that collector not empty.
        if (GetItemID(ItemPosInfo(oneBoxIndex, layer)) == 0) break;
        ++count;
    }
    return count;
}

// Looks through all layers, not just the front one. An address off the board reads as 0, so an
// unknown drawer also counts as empty.
bool LevelInfoData::CheckBoxInfoEmptyItem(int boxIndex) const {
    for (int layer = 0; layer < BoxHierarchy; ++layer)
        for (int column = 0; column < 3; ++column)
            if (GetItemID(ItemPosInfo(boxIndex, column, layer)) != 0) return false;
    return true;
}

bool LevelInfoData::CheckOneBoxInfoEmptyItem(int oneBoxIndex) const {
    for (int layer = 0; layer < OneBoxDepth(); ++layer)
        if (GetItemID(ItemPosInfo(oneBoxIndex, layer)) != 0) return false;
    return true;
}

float LevelInfoData::GetComboAllTime(int comboCount) {
    // A combo of 4 lasts 12 seconds; from 19 on the formula drops below 1 and the floor applies.
    return std::max(1.0f, 15.0f - 0.75f * static_cast<float>(comboCount));
}

bool LevelInfoData::IsValidPos(const ItemPosInfo& pos) const {
    if (!Config) return false;
    if (pos.oneBoxIndex == -1) {
        return pos.boxIndex >= 0 && pos.boxIndex < BoxCount() && pos.lieIndex >= 0 &&
               pos.lieIndex < 3 && pos.layerIndex >= 0 && pos.layerIndex < BoxHierarchy &&
               GetItemIndex(pos) < static_cast<int>(ItemIDList.size());
    }
    // A collector address must leave drawer and column at -1, so one address can never name both
    // kinds of slot.
    return pos.boxIndex == -1 && pos.lieIndex == -1 && pos.oneBoxIndex >= 0 &&
           pos.oneBoxIndex < OneBoxCount() && pos.layerIndex >= 0 &&
           pos.layerIndex < OneBoxDepth() &&
           pos.oneBoxIndex * OneBoxDepth() + pos.layerIndex < static_cast<int>(OneBoxIDList.size());
}
