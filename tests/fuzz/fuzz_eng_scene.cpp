// libFuzzer target for the template reader: arbitrary bytes as a template's JSON text, read with
// the default component registry. A template that reads is instantiated into a scene of its own
// and destroyed, so every node and component the reader accepted must also build. A refusal must
// give at least one message.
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

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    // Nested templates resolve against a root with no files: they are refused, never read.
    static eng::AssetDatabase assets(std::filesystem::temp_directory_path() / "tbx_fuzz_no_assets");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto tpl = eng::Template::FromText(text, "Prefab/Fuzz.json", errors, assets);
    if (!tpl) {
        Check(!errors.empty());
        return 0;
    }
    Check(!tpl->Nodes().empty());
    for (std::size_t i = 1; i < tpl->Nodes().size(); ++i) Check(tpl->Nodes()[i].parent < i);
    eng::Scene scene;
    eng::GameObject& root = tpl->Instantiate(scene);
    Check(root.Name() == tpl->Root().name);
    scene.Clear();
    return 0;
}
