// An exact board, as tests and the console describe it: the row's fields, the layer count, every
// slot's item, the locks and the reward flags. ApplyBoard checks it whole and then installs it in
// the level model, replacing what generation would have made; nothing is drawn at random.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/tables/LevelType.h"

class LevelInfoData;
class RefLevelConfig;

struct LevelBoard {
    int level = 2;        // the row's Level
    int boxID = 1;
    int boxCount = 3;     // drawers
    int oneBoxCount = 0;  // collectors
    int oneBoxDepth = 0;  // items per collector
    LevelType levelType = LevelType::Normal;
    int levelTime = 100;  // also the countdown's start
    int layers = 1;                 // BoxHierarchy
    std::vector<int> items;         // ItemIDList, layer-major, layers * boxCount * 3 entries
    std::vector<int> oneBoxItems;   // OneBoxIDList, collector-major, oneBoxCount * oneBoxDepth
    std::vector<int> unlockCounts;  // LeftUnlockCount per drawer (empty: all 0)
    std::vector<int> unlockOrder;   // UnlockBoxList (empty: every locked drawer in index order)
    std::vector<int> specialBoxes;  // drawers whose isShowSpecial is set
    std::vector<int> propBoxes;     // drawers whose isShowProp is set
};

// Why the board cannot be installed ("" when it can): wrong list lengths, indices out of range,
// negative items or counts.
std::string BoardProblem(const LevelBoard& board);

// Installs the board: a new row (not in the table cache), the lists, fresh drawers and collectors,
// LeftSecTime = levelTime, score, combo and free time 0. Returns BoardProblem's text and changes
// nothing when the board is refused. State and the stored flags are left as they are.
std::string ApplyBoard(LevelInfoData& data, const LevelBoard& board);

// The row a board describes.
std::shared_ptr<RefLevelConfig> MakeBoardRow(const LevelBoard& board);
