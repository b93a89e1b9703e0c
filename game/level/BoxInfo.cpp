// BoxInfo: the drawer's prop kind persists under one key shared by every drawer.
#include "game/level/BoxInfo.h"

#include "game/progress/LocalSave.h"

// Loads the shared prop kind, then delegates to the constructor that only fills fields, so a
// caller holding a loaded value can skip the storage access.
BoxInfo::BoxInfo(int boxIndex, int unlockCount, BoxType type)
    : BoxInfo(boxIndex, unlockCount, type, LoadPropState()) {}

BoxInfo::BoxInfo(int boxIndex, int unlockCount, BoxType type, PropState loadedPropState)
    : BoxIndex(boxIndex), boxType(type), LeftUnlockCount(unlockCount), m_propState(loadedPropState) {}

PropState BoxInfo::LoadPropState() {
    const auto value = static_cast<PropState>(LocalSave::GetInt("str_propState", 0));
    LocalSave::SetInt("str_propState", static_cast<int>(value));
    return value;
}

// Updates this drawer and the shared key only; drawers already built keep their own m_propState.
void BoxInfo::SetPropState(PropState value) {
    m_propState = value;
    LocalSave::SetInt(str_propState, static_cast<int>(value));
}
