// libFuzzer target for window and interface templates: arbitrary bytes as a template's JSON text,
// read as "ui/Win_<name>" is, with the components windows are built of (interface, render and
// input). A template that reads is instantiated into a scene of its own and destroyed; a refusal
// must give at least one message. Seeds are the game's windows without the game's own components,
// which carry no fields (the game is not linked, to keep the fuzz build small).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/input/InputComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        eng::Log::SetStderrEnabled(false);
        eng::RegisterRenderComponents();
        eng::RegisterInputComponents();
        eng::RegisterUIComponents();
        return true;
    }();
    (void)ready;
    // Nested parts resolve against a root with no files: they are refused, never read.
    static eng::AssetDatabase assets(std::filesystem::temp_directory_path() / "tbx_fuzz_no_assets");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto tpl = eng::Template::FromText(text, "ui/Win_Fuzz.json", errors, assets);
    if (!tpl) {
        Check(!errors.empty());
        return 0;
    }
    eng::Scene scene;
    tpl->Instantiate(scene);
    scene.Clear();
    return 0;
}
