// The container's one instance, its creation sequence and its misuse messages.
#include "game/core/App.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

struct AppSlot {
    std::unique_ptr<App> app;
    App::Architecture architecture;
    bool building = false;
    bool tearingDown = false;
};

// Never destroyed: the container lives until the process ends, and destructors of other
// process-wide objects may still reach it at exit.
AppSlot& Slot() {
    static AppSlot* const slot = new AppSlot();
    return *slot;
}

}  // namespace

App& App::Instance() {
    AppSlot& slot = Slot();
    if (slot.tearingDown) {
        // A destructor reaching the container would otherwise build a second one mid-teardown.
        eng::Log::Error("App: accessed while App::ResetForTests destroys it; release handles and "
                        "references in destructors without going through App::Instance()");
        std::abort();
    }
    if (!slot.app) {
        slot.app.reset(new App());
        slot.building = true;
        // Copied: the architecture may itself call SetArchitecture for the next creation.
        const Architecture architecture = slot.architecture;
        slot.app->Build(architecture);
        slot.building = false;
    }
    return *slot.app;
}

void App::SetArchitecture(Architecture architecture) { Slot().architecture = std::move(architecture); }

void App::ResetForTests() {
    AppSlot& slot = Slot();
    assert(!slot.building && "App::ResetForTests called while the container is being built");
    std::unique_ptr<App> old = std::move(slot.app);
    slot.tearingDown = true;
    old.reset();
    slot.tearingDown = false;
}

bool App::IsCreated() { return Slot().app != nullptr; }

App::~App() {
    // Reverse of creation: systems use models, models use utilities.
    systems_.clear();
    models_.clear();
    utilities_.clear();
}

void App::Build(const Architecture& architecture) {
    if (architecture) architecture(*this);
    // By index: an Init may register further models or systems, which join the end of the pass;
    // once a pass is over, later registrations of that kind are initialised at once.
    for (std::size_t i = 0; i < models_.size(); ++i) models_[i]->Init();
    modelsInitialised_ = true;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Init();
    systemsInitialised_ = true;
}

void App::MissingRegistration(std::string_view kind, const std::string& typeName) {
    eng::Log::Error("App: no " + std::string(kind) + " of type " + typeName +
                    " is registered; register it in the function given to App::SetArchitecture");
    std::abort();
}

void App::DuplicateRegistration(std::string_view kind, const std::string& typeName) {
    eng::Log::Error("App: the " + std::string(kind) + " " + typeName +
                    " is already registered; the first instance is kept");
}
