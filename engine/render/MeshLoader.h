// Builds meshes from asset files: JSON descriptions of primitives (one, or parts merged into one
// mesh with their own colours and placement).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace eng {

class MeshLoader {
public:
    // {"primitive": "roundedBox", "size": [1, 1, 1], "radius": 0.1, "color": "#e05a47",
    //  "position": [..], "rotation": [euler degrees], "scale": [..]} or {"parts": [ ... ]} whose
    // parts are such descriptions (nested parts allowed). On bad content returns nothing and sets
    // `error` to the place and the reason ("parts[2].size: ...").
    static std::optional<Mesh> FromJson(const nlohmann::json& description, std::string* error);
    // Reads a .json description file; errors name the file.
    static std::optional<Mesh> FromFile(const std::filesystem::path& file, std::string* error);
};

}  // namespace eng
