// Needs every utility's full type for the registration.
#include "game/progress/RegisterStorageUtilities.h"

#include "game/core/App.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageDoubleData.h"
#include "game/progress/StorageEnumData.h"
#include "game/progress/StorageFloatData.h"
#include "game/progress/StorageIntData.h"
#include "game/progress/StorageLongData.h"
#include "game/progress/StorageStringData.h"

// Fills the container with the storage utilities that models later fetch by type, as
// LevelDesignData does through GetUtility when it binds its values, so this has to run before the
// Init of such a model.
void RegisterStorageUtilities(App& app) {
    app.RegisterUtility<StorageIntData>();
    app.RegisterUtility<StorageBoolData>();
    app.RegisterUtility<StorageDoubleData>();
    app.RegisterUtility<StorageFloatData>();
    app.RegisterUtility<StorageLongData>();
    app.RegisterUtility<StorageStringData>();
    app.RegisterUtility<StorageEnumData>();
}
