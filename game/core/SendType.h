// Message kinds of the message bus (Send). Stored as 32-bit integers; there is no member 0.
#pragma once

#include <cstdint>

enum class SendType : std::int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    LangChange = 15,
    CtrlUp = 16,
    CtrlDown = 17,
    CtrlDrag = 18,
    CameraLookThis = 19,
    CameraLookThisBack = 20,
    CheckTutorial = 21,
    ItemDown = 22,
    ItemUp = 23,
    ItemClick = 24,
    Command_MoveItem = 25,
    Command_GetStar = 26,
    Command_NextLevel = 27,
    Event_OneBoxCountChange = 28,
    Event_ItemPosChangeArg = 29,
};
