// libFuzzer target for the render module's JSON readers: the first byte picks the reader
// (template with the render components registered, material, mesh description, animation clip,
// animator controller, particle system description), the rest is its JSON text. Each reader must either give a value or say
// why not; an accepted template is instantiated and destroyed, an accepted mesh must index only
// its own vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

eng::AssetDatabase& Assets() {
    // A root with no files: nested assets (clips, templates, textures) are refused, never read.
    static eng::AssetDatabase assets(std::filesystem::temp_directory_path() / "tbx_fuzz_no_assets");
    return assets;
}

void ReadTemplate(std::string_view text) {
    std::vector<std::string> errors;
    const auto tpl = eng::Template::FromText(text, "Prefab/Fuzz.json", errors, Assets());
    if (!tpl) {
        Check(!errors.empty());
        return;
    }
    eng::Scene scene;
    tpl->Instantiate(scene);
    scene.Clear();
}

void ReadJson(int reader, std::string_view text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return;
    std::string error;
    switch (reader) {
        case 1: {
            const auto m = eng::Material::FromJson(j, &error);
            Check(m || !error.empty());
            if (m) (void)m->ToJson();
            break;
        }
        case 2: {
            const auto mesh = eng::MeshLoader::FromJson(j, &error);
            Check(mesh || !error.empty());
            if (mesh)
                for (const auto index : mesh->indices) Check(index < mesh->positions.size());
            break;
        }
        case 3: {
            const auto clip = eng::AnimationClip::FromJson(j, "Anim/fuzz.anim.json", error);
            Check(clip || !error.empty());
            break;
        }
        case 5: {
            const auto particles = eng::ParticleSystemDesc::FromJson(j, "Fx/fuzz.json", error);
            Check(particles || !error.empty());
            break;
        }
        default: {
            const auto controller = eng::AnimatorController::FromJson(j, "Anim/fuzz.animator.json", Assets(), error);
            Check(controller || !error.empty());
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        eng::Log::SetStderrEnabled(false);
        eng::RegisterRenderComponents();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const int reader = data[0] % 6;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader == 0) ReadTemplate(text);
    else ReadJson(reader, text);
    return 0;
}
