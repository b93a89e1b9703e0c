// The mesh of an object (MeshFilter) and how it is drawn (MeshRenderer: materials per sub-mesh,
// shadow casting). Reading material()/materials() gives this renderer its own copies, so tinting
// "_Color" on one item leaves the shared asset and every other item alone; copies that differ only
// in "_Color" still draw in one instanced batch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

// Template fields: {"type": "MeshFilter", "mesh": "Mesh/Apple"}.
struct MeshFilterDesc {
    std::shared_ptr<const Mesh> mesh;
};

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    explicit MeshFilter(MeshFilterDesc desc) : mesh_(std::move(desc.mesh)) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> mesh_;
};

// Template fields: {"type": "MeshRenderer", "materials": ["Material/Wood"], "castShadows": true}
// ("material": "Material/Wood" for a single one).
struct MeshRendererDesc {
    std::vector<std::shared_ptr<const Material>> materials;
    std::shared_ptr<const Material> material;  // put before `materials` when set
    bool castShadows = true;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Material> material) { SetSharedMaterial(std::move(material)); }
    explicit MeshRenderer(MeshRendererDesc desc);

    // The asset materials, one per sub-mesh (the last repeats for the rest). Setting them drops
    // this renderer's own copies.
    const std::vector<std::shared_ptr<const Material>>& SharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    std::shared_ptr<const Material> SharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }

    // This renderer's own copy of the first material (made on first use from the shared one, or a
    // default white one).
    Material& material();
    // Own copies of every material, made on first use.
    std::vector<Material*> materials();
    bool HasOwnMaterials() const { return !own_.empty(); }

    // What is drawn for sub-mesh i: the own copy if there is one, else the shared material.
    std::shared_ptr<const Material> MaterialFor(std::size_t subMesh) const;

    bool castShadows = true;

    // Every MeshRenderer active and enabled, in any scene, in the order they were added.
    static const std::vector<MeshRenderer*>& AllEnabled() { return EnabledRegistry<MeshRenderer>::All(); }

protected:
    void OnEnable() override { listing_.Join(*this); }
    void OnDisable() override { listing_.Leave(); }

private:
    void MakeOwn();
    EnabledRegistry<MeshRenderer>::Member listing_;
    std::vector<std::shared_ptr<const Material>> shared_;
    std::vector<std::shared_ptr<Material>> own_;
};

}  // namespace eng
