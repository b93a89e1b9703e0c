// Material ownership of mesh renderers.
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace eng {

// Holds the shared materials as given and, once editing is asked for, private copies of them.
// material() and materials() make the copies through MakeOwn, and MaterialFor then draws with
// those until the shared list is set again. The constructor puts desc.material ahead of
// desc.materials.
MeshRenderer::MeshRenderer(MeshRendererDesc desc) : castShadows(desc.castShadows) {
    if (desc.material) desc.materials.insert(desc.materials.begin(), std::move(desc.material));
    SetSharedMaterials(std::move(desc.materials));
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    shared_ = std::move(materials);
    // Drops the copies, so pointers taken earlier from material() or materials() may dangle.
    own_.clear();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    std::vector<std::shared_ptr<const Material>> list;
    if (material) list.push_back(std::move(material));
    SetSharedMaterials(std::move(list));
}

void MeshRenderer::MakeOwn() {
    if (!own_.empty()) return;
    if (shared_.empty()) {
        own_.push_back(std::make_shared<Material>(*Material::Default()));
        return;
    }
    // A null entry becomes a copy of the default, which keeps positions matched to sub-meshes.
    for (const auto& m : shared_) own_.push_back(std::make_shared<Material>(m ? *m : *Material::Default()));
}

Material& MeshRenderer::material() {
    MakeOwn();
    return *own_.front();
}

std::vector<Material*> MeshRenderer::materials() {
    MakeOwn();
    std::vector<Material*> out;
    for (const auto& m : own_) out.push_back(m.get());
    return out;
}

std::shared_ptr<const Material> MeshRenderer::MaterialFor(std::size_t subMesh) const {
    // With two materials, sub-mesh 3 uses the second.
    if (!own_.empty()) return own_[std::min(subMesh, own_.size() - 1)];
    if (!shared_.empty() && shared_[std::min(subMesh, shared_.size() - 1)])
        return shared_[std::min(subMesh, shared_.size() - 1)];
    return Material::Default();
}

}  // namespace eng
