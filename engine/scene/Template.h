// Templates: JSON trees of game objects (name, tag, layer, active, transform or a registered
// transform kind, components with fields, children, nested templates with overrides), read once
// and instantiated many times without touching JSON again. The format is in docs/assets.md.
// Relies on ComponentRegistry for component types and AssetDatabase for assets and nested files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace eng {

class Template {
public:
    // One component entry: its type, its prepared fields, and the node its reference paths are
    // relative to (the root of the file that wrote the entry).
    struct Entry {
        std::shared_ptr<const ComponentType> type;
        std::shared_ptr<const PreparedComponent> prepared;
        nlohmann::json source;  // the fields as written, merged with overrides when nested
        std::string file;
        std::size_t scope = 0;
    };
    // Nodes are kept in depth-first order; `parent` indexes an earlier node (none for the root).
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        std::size_t parent = 0;
        TransformDesc transform;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // transform.rotation, converted once
        std::size_t childCount = 0;
        nlohmann::json transformSource = nlohmann::json::object();
        std::shared_ptr<Entry>
            transformKind;  // set when a registered transform kind replaces Transform
        std::vector<Entry> components;
    };

    // Reads a template. `path` names the file in messages, and its last segment (without
    // extension) is the root's name unless the file gives one. Nested templates are loaded
    // through `assets` (and so read with the default registry). nullptr, with every problem in
    // `errors` as
    // "<file>: <JSON pointer>: <message>", when anything is wrong; nothing is half-read.
    static std::shared_ptr<const Template> FromJson(
        const nlohmann::json& json, std::string path, std::vector<std::string>& errors,
        AssetDatabase& assets = AssetDatabase::Default(),
        const ComponentRegistry& registry = ComponentRegistry::Default());
    // As FromJson, from text; a syntax error names the byte offset.
    static std::shared_ptr<const Template> FromText(
        std::string_view text, std::string path, std::vector<std::string>& errors,
        AssetDatabase& assets = AssetDatabase::Default(),
        const ComponentRegistry& registry = ComponentRegistry::Default());

    // A copy under `parent` (a root of the scene when nullptr) with the template's local
    // placement. When it returns, Awake and OnEnable have run on the whole copy, parents first
    // (unless the template's root is inactive: then they run when it is activated).
    GameObject& Instantiate(Scene& scene, GameObject* parent = nullptr) const;
    // In the parent's scene, or Scene::Active() for a root.
    GameObject& Instantiate(GameObject* parent = nullptr) const;
    // A copy whose root stays inactive whatever the template says: built ahead of need, its Awake
    // and OnEnable wait for the moment it is activated.
    GameObject& InstantiateInactive(Scene& scene, GameObject* parent = nullptr) const;

    const std::string& Path() const { return path_; }
    const std::vector<Node>& Nodes() const { return nodes_; }
    const Node& Root() const { return nodes_.front(); }

private:
    friend class TemplateBuilder;
    GameObject& Build(Scene& scene, GameObject* parent, bool activate) const;
    std::string path_;
    std::vector<Node> nodes_;
    // (node, component index) in creation order: depth first, except that a component made from
    // a description comes after the components it refers to.
    std::vector<std::pair<std::size_t, std::size_t>> order_;
};

// Templates load through the asset database: "Prefab/Fx/PhyCoin" reads Prefab/Fx/PhyCoin.json;
// problems are logged as errors and the template is refused (nullptr).
template <>
struct AssetTraits<Template> {
    static std::vector<std::string> Extensions();
    static std::shared_ptr<const Template> Load(const AssetSource& source);
};

}  // namespace eng
