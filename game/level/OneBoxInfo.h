// One single-item collector: a stack of maxCount slots of which only the front one is reachable.
// A plain value; its items live in LevelInfoData::OneBoxIDList.
#pragma once

struct OneBoxInfo {
    OneBoxInfo(int maxCount, int index) : BoxIndex(index), maxCount(maxCount) {}

    int BoxIndex = 0;  // position in LevelInfoData::OneBoxInfoList
    int maxCount = 0;  // depth, the level row's OneBoxHirerarchy
};
