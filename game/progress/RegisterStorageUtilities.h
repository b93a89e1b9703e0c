// The container's first seven registrations: every storage utility, in the order the game
// registers them. For the architecture function given to App::SetArchitecture, and for tests.
#pragma once

class App;

// Registers StorageIntData, StorageBoolData, StorageDoubleData, StorageFloatData,
// StorageLongData, StorageStringData and StorageEnumData, in that order.
void RegisterStorageUtilities(App& app);
