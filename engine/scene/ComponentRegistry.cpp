// Name look-up of registered component types.
#include "engine/scene/ComponentRegistry.h"

namespace eng {

// Read side of the registry that Register and RegisterTransformKind fill; unknown names and keys
// give nullptr, not an error.
std::vector<std::string> ComponentType::FieldNames() const {
    return fieldNames_;
}

ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

// Searches by object key, not type name; a transform kind is in both maps, so Find knows it too.
std::shared_ptr<const ComponentType> ComponentRegistry::FindTransformKind(
    std::string_view templateKey) const {
    auto it = transformKeys_.find(templateKey);
    return it == transformKeys_.end() ? nullptr : it->second;
}

// Sorted by name, as the map keeps them.
std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
}

}  // namespace eng
